#ifndef MORNIX_TESTS_SUPPORT_DEADLINE_H_
#define MORNIX_TESTS_SUPPORT_DEADLINE_H_

#include <windows.h>

#include <functional>

namespace test_support {

// A point in time a wait gives up at: shared by the waits that pump messages and those that do not.
class Deadline {
 public:
  explicit Deadline(DWORD timeout_ms) : at_(GetTickCount64() + timeout_ms) {}

  bool Passed() const { return GetTickCount64() >= at_; }
  // How long to wait before looking again: `at_most`, or less when the deadline is nearer.
  DWORD NextPause(DWORD at_most) const;

 private:
  ULONGLONG at_;
};

// Looks at `condition` until it holds or `timeout_ms` has passed, running `between_looks` (which
// waits a little, at most until the deadline) in between. True when the condition held.
bool LookUntil(const std::function<bool()>& condition,
               DWORD timeout_ms,
               const std::function<void(const Deadline&)>& between_looks);

}  // namespace test_support

#endif  // MORNIX_TESTS_SUPPORT_DEADLINE_H_
