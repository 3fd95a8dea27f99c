/*
 * Records, as lines of text, the order in which watched windows get show, close and destroy
 * messages and browsers make life-span calls; SequenceIs compares such a list with the expected
 * rows. The two hooks and the observer carry no object pointer, so they reach the recorder through
 * g_recorder, which the constructor sets and the destructor clears. One recorder can therefore be
 * in use at a time. A window's messages count only after Watch has named it, and Add puts a test's
 * own events into the same list.
 */
#include "tests/support/message_sequence.h"

#include <algorithm>
#include <sstream>

#include "cef_standin/browser_test_api.h"

namespace test_support {

namespace {

MessageSequence* g_recorder = nullptr;

const char* RecordedMessageName(UINT message, WPARAM wparam) {
  switch (message) {
    case WM_CLOSE:
      return "WM_CLOSE";
    case WM_SHOWWINDOW:
      return wparam ? "WM_SHOWWINDOW show" : "WM_SHOWWINDOW hide";
    case WM_DESTROY:
      return "WM_DESTROY";
    case WM_NCDESTROY:
      return "WM_NCDESTROY";
    default:
      return nullptr;
  }
}

const char* ReportOf(const std::string& callback) {
  if (callback == "OnAfterCreated")
    return "created";
  if (callback == "DoClose")
    return "closing";
  // Every other callback name lands here, so a further kind of call needs its own case above.
  return "closed";
}

}  // namespace

MessageSequence::MessageSequence() {
  g_recorder = this;
  // This hook sees messages sent to a window procedure, the next one those taken from the queue.
  // Both cover only the thread that creates the recorder.
  sent_hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &MessageSequence::OnSentMessage, nullptr, GetCurrentThreadId());
  posted_hook_ = SetWindowsHookExW(WH_GETMESSAGE, &MessageSequence::OnPostedMessage, nullptr, GetCurrentThreadId());
  cef_standin::browser_test::SetLifeSpanObserver(&MessageSequence::OnLifeSpanCall);
}

MessageSequence::~MessageSequence() {
  // The sources are detached before g_recorder is cleared, in the reverse of the order they were
  // set up.
  cef_standin::browser_test::SetLifeSpanObserver(nullptr);
  UnhookWindowsHookEx(posted_hook_);
  UnhookWindowsHookEx(sent_hook_);
  g_recorder = nullptr;
}

void MessageSequence::Watch(HWND hwnd, const std::string& name) {
  watched_[hwnd] = name;
}

void MessageSequence::Add(const std::string& event) {
  events_.push_back(event);
}

void MessageSequence::Record(HWND hwnd, UINT message, WPARAM wparam) {
  const auto watched = watched_.find(hwnd);
  const char* name = RecordedMessageName(message, wparam);
  if (watched == watched_.end() || !name)
    return;
  // The watched name is used before the erase below drops it; an entry reads like "WM_CLOSE main".
  events_.push_back(std::string(name) + " " + watched->second);
  if (message == WM_NCDESTROY)
    watched_.erase(watched);  // The handle may come back for another window.
}

LRESULT CALLBACK MessageSequence::OnSentMessage(int code, WPARAM wparam, LPARAM lparam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lparam);
  if (code == HC_ACTION && g_recorder)
    g_recorder->Record(message->hwnd, message->message, message->wParam);
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK MessageSequence::OnPostedMessage(int code, WPARAM wparam, LPARAM lparam) {
  const auto* message = reinterpret_cast<const MSG*>(lparam);
  // A message looked at with PM_NOREMOVE also passes this hook, and would be recorded again when
  // it is really removed.
  if (code == HC_ACTION && wparam == PM_REMOVE && g_recorder)
    g_recorder->Record(message->hwnd, message->message, message->wParam);
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

void MessageSequence::OnLifeSpanCall(const char* callback, int browser_id) {
  if (!g_recorder)
    return;
  std::map<int, std::string>& names = g_recorder->browser_names_;
  // Browsers are numbered by first appearance, so ids 7 and then 4 become "browser 1" and "browser
  // 2" and expected rows need no real ids.
  if (names.find(browser_id) == names.end())
    names[browser_id] = "browser " + std::to_string(names.size() + 1);
  g_recorder->events_.push_back(std::string(ReportOf(callback)) + " " + names[browser_id]);
}

::testing::AssertionResult SequenceIs(const std::vector<std::string>& actual,
                                      const std::vector<SequenceRow>& expected) {
  size_t next = 0;
  bool matched = true;
  // One pass in order: a row equal to the next event consumes it, an optional row without a match
  // is passed over, and a required one fails. Rows A, B (optional), C accept both A C and A B C.
  for (const SequenceRow& row : expected) {
    if (next < actual.size() && actual[next] == row.event)
      ++next;
    else if (!row.optional)
      matched = false;
  }
  // Events left over after the last row are a mismatch too.
  if (matched && next == actual.size())
    return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << "the sequences differ\n  expected                            | actual\n";
  const size_t rows = std::max(actual.size(), expected.size());
  // The table pairs rows by index alone, so after an absent optional row the two columns are
  // shifted against each other.
  for (size_t i = 0; i < rows; ++i) {
    std::string left = i < expected.size() ? expected[i].event + (expected[i].optional ? " (optional)" : "") : "";
    left.resize(std::max<size_t>(left.size(), 36), ' ');
    out << "  " << left << "| " << (i < actual.size() ? actual[i] : "") << "\n";
  }
  return ::testing::AssertionFailure() << out.str();
}

}  // namespace test_support
