/*
 * Waits until a condition holds or the time is up. PumpUntil dispatches this thread's messages
 * between looks, while WaitFor only sleeps; both hand LookUntil the matching step function. The
 * forms with a description go through Described, which turns the last value given to Seen into the
 * failure text.
 */
#include "tests/support/wait.h"

#include "tests/support/deadline.h"

namespace test_support {

namespace {

// Dispatches one message, or waits for one (at most until the deadline) when none is queued:
// the condition is looked at after every message.
void PumpOneMessage(const Deadline& deadline) {
  MSG message;
  if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // Nothing is dispatched here: a message that ends the wait is taken on the next call. The
    // pause is short because another thread may change the condition without sending a message.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, deadline.NextPause(20), QS_ALLINPUT);
    return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void PauseWithoutPumping(const Deadline& deadline) {
  // A polling interval: this thread's messages, if it has any, stay queued.
  Sleep(deadline.NextPause(10));
}

::testing::AssertionResult Described(std::string_view what,
                                     const std::function<bool(Seen&)>& condition,
                                     DWORD timeout_ms,
                                     void (*between_looks)(const Deadline&)) {
  // Kept outside the lambda so that the value from the last look is still there for the failure
  // text.
  Seen seen;
  if (LookUntil([&] { return condition(seen); }, timeout_ms, between_looks))
    return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "waited " << timeout_ms << " ms for " << what << "; ";
  if (seen.text().empty())
    failure << "it never held";
  else
    failure << "last seen: " << seen.text();
  return failure;
}

// Adapts a condition that reports no value. It holds a reference, so the result must not outlive
// `condition`; the callers use it within one call.
std::function<bool(Seen&)> Unseen(const std::function<bool()>& condition) {
  return [&condition](Seen&) { return condition(); };
}

}  // namespace

// Returns its argument so that a condition can wrap a value in the middle of a comparison. An
// empty string is recorded as L"", which still counts as something seen.
const std::wstring& Seen::operator()(const std::wstring& value) {
  // As UTF-8, so that Chinese titles read as they are.
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, value.data(), static_cast<int>(value.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, value.data(), static_cast<int>(value.size()), utf8.data(), size, nullptr, nullptr);
  text_ = "L\"" + utf8 + "\"";
  return value;
}

::testing::AssertionResult PumpUntil(std::string_view what,
                                     const std::function<bool(Seen&)>& condition,
                                     DWORD timeout_ms) {
  return Described(what, condition, timeout_ms, &PumpOneMessage);
}

::testing::AssertionResult PumpUntil(std::string_view what, const std::function<bool()>& condition, DWORD timeout_ms) {
  return Described(what, Unseen(condition), timeout_ms, &PumpOneMessage);
}

::testing::AssertionResult WaitFor(std::string_view what,
                                   const std::function<bool(Seen&)>& condition,
                                   DWORD timeout_ms) {
  return Described(what, condition, timeout_ms, &PauseWithoutPumping);
}

::testing::AssertionResult WaitFor(std::string_view what, const std::function<bool()>& condition, DWORD timeout_ms) {
  return Described(what, Unseen(condition), timeout_ms, &PauseWithoutPumping);
}

// The plain forms return only whether the condition held, with no text about what was awaited.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeout_ms) {
  return LookUntil(condition, timeout_ms, &PumpOneMessage);
}

bool WaitFor(const std::function<bool()>& condition, DWORD timeout_ms) {
  return LookUntil(condition, timeout_ms, &PauseWithoutPumping);
}

}  // namespace test_support
