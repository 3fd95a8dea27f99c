/*
 * Keeps wait deadlines on the GetTickCount64 clock and looks at a condition before the time, so
 * even a zero timeout gets one look.
 */
#include "tests/support/deadline.h"

#include <algorithm>

namespace test_support {

DWORD Deadline::NextPause(DWORD at_most) const {
  // One clock reading serves both the test and the subtraction, so the unsigned difference cannot
  // wrap.
  const ULONGLONG now = GetTickCount64();
  return now >= at_ ? 0 : static_cast<DWORD>(std::min<ULONGLONG>(at_ - now, at_most));
}

bool LookUntil(const std::function<bool()>& condition,
               DWORD timeout_ms,
               const std::function<void(const Deadline&)>& between_looks) {
  const Deadline deadline(timeout_ms);
  while (!condition()) {
    if (deadline.Passed())
      return false;
    between_looks(deadline);
  }
  return true;
}

}  // namespace test_support
