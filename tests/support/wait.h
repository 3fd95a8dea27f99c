#ifndef MORNIX_TESTS_SUPPORT_WAIT_H_
#define MORNIX_TESTS_SUPPORT_WAIT_H_

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace test_support {

// How long a wait gives up after unless a test says otherwise.
constexpr DWORD kWaitTimeout = 10000;

// What a waited-for condition looked at last, so that a wait that times out can say it.
// `seen(value)` records the value and returns it: `return seen(WindowText(frame)) == L"x";`.
class Seen {
 public:
  template <typename T>
  const T& operator()(const T& value) {
    text_ = ::testing::PrintToString(value);
    return value;
  }
  const std::wstring& operator()(const std::wstring& value);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Pumps this thread's messages until `condition` holds or `timeout_ms` has passed. On a timeout
// the result says what was waited for (`what`) and the last value the condition recorded, e.g.
//   EXPECT_TRUE(PumpUntil("the frame's title", [&](Seen& seen) { return seen(Title()) == L"x"; }));
// The deadline holds even when messages never stop coming (a flood of posts, a window that never
// validates its paint).
::testing::AssertionResult PumpUntil(std::string_view what,
                                     const std::function<bool(Seen&)>& condition,
                                     DWORD timeout_ms = kWaitTimeout);
::testing::AssertionResult PumpUntil(std::string_view what,
                                     const std::function<bool()>& condition,
                                     DWORD timeout_ms = kWaitTimeout);

// The same without pumping: for any thread, e.g. a person's hand that waits for a dialog while the
// UI thread runs its modal loop.
::testing::AssertionResult WaitFor(std::string_view what,
                                   const std::function<bool(Seen&)>& condition,
                                   DWORD timeout_ms = kWaitTimeout);
::testing::AssertionResult WaitFor(std::string_view what,
                                   const std::function<bool()>& condition,
                                   DWORD timeout_ms = kWaitTimeout);

// The older forms, without a description: true when the condition held. Kept so that tests
// written against them still build; new waits say what they wait for.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeout_ms = kWaitTimeout);
bool WaitFor(const std::function<bool()>& condition, DWORD timeout_ms = kWaitTimeout);

}  // namespace test_support

#endif  // MORNIX_TESTS_SUPPORT_WAIT_H_
