#ifndef MORNIX_TESTS_SUPPORT_DEADLINE_H_
#define MORNIX_TESTS_SUPPORT_DEADLINE_H_

#include <windows.h>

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

}  // namespace test_support

#endif  // MORNIX_TESTS_SUPPORT_DEADLINE_H_
