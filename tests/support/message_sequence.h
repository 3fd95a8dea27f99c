#ifndef MORNIX_TESTS_SUPPORT_MESSAGE_SEQUENCE_H_
#define MORNIX_TESTS_SUPPORT_MESSAGE_SEQUENCE_H_

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace test_support {

// One list, in order, of what happens on the UI thread while a frame closes or a popup comes:
// messages to the watched windows (sent ones through a WH_CALLWNDPROC hook, posted ones through
// WH_GETMESSAGE when they are taken from the queue), the runtime's life-span calls to clients
// ("created", "closing", "closed": the client reports inside them) and what the test adds itself.
// Browsers are named "browser 1", "browser 2", ... in the order they first appear. One recorder
// at a time, made and used on the UI thread.
class MessageSequence {
 public:
  MessageSequence();
  ~MessageSequence();
  MessageSequence(const MessageSequence&) = delete;
  MessageSequence& operator=(const MessageSequence&) = delete;

  // Records WM_CLOSE, WM_SHOWWINDOW, WM_DESTROY and WM_NCDESTROY of `hwnd` as "<message> <name>".
  void Watch(HWND hwnd, const std::string& name);
  void Add(const std::string& event);
  const std::vector<std::string>& events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  static LRESULT CALLBACK OnSentMessage(int code, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK OnPostedMessage(int code, WPARAM wparam, LPARAM lparam);
  static void OnLifeSpanCall(const char* callback, int browser_id);
  void Record(HWND hwnd, UINT message, WPARAM wparam);

  std::vector<std::string> events_;
  std::map<HWND, std::string> watched_;
  std::map<int, std::string> browser_names_;
  HHOOK sent_hook_;
  HHOOK posted_hook_;
};

// A row of an expected sequence; an optional row may be missing from what happened.
struct SequenceRow {
  std::string event;
  bool optional = false;
};

// Whether `actual` is `expected` in order (optional rows matched where present). On a mismatch
// the message shows both sequences side by side.
::testing::AssertionResult SequenceIs(const std::vector<std::string>& actual, const std::vector<SequenceRow>& expected);

}  // namespace test_support

#endif  // MORNIX_TESTS_SUPPORT_MESSAGE_SEQUENCE_H_
