#include "tests/support/deadline.h"

#include <algorithm>

namespace test_support {

DWORD Deadline::NextPause(DWORD at_most) const {
  const ULONGLONG now = GetTickCount64();
  return now >= at_ ? 0 : static_cast<DWORD>(std::min<ULONGLONG>(at_ - now, at_most));
}

}  // namespace test_support
