/*
 * Small window and resource helpers; the rectangle ones add and compare in 64 bits and narrow to
 * LONG only after clamping.
 */
#include "src/browser/util_win.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "include/base/cef_logging.h"

namespace {

LONG ClampedSum(int origin, int extent) {
  // Widened first because overflow in int is undefined: an origin of INT_MAX - 10 with an extent
  // of 100 stops at INT_MAX.
  const int64_t sum = static_cast<int64_t>(origin) + extent;
  return static_cast<LONG>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

// One side of PlaceWithinArea: the start and length along [low, high).
void PlaceWithin(int64_t start, int64_t length, int64_t low, int64_t high, LONG* placed_low, LONG* placed_high) {
  const int64_t room = std::max<int64_t>(high - low, 0);
  length = std::clamp<int64_t>(length, 0, room);
  // Along 0 to 1000, a start of 900 with length 300 is capped at 1000 - 300 = 700 and ends at
  // 1000. An inverted area has room 0, so length becomes 0 and both clamp bounds equal low, never
  // crossing.
  start = std::clamp<int64_t>(start, low, low + room - length);
  *placed_low = static_cast<LONG>(start);
  *placed_high = static_cast<LONG>(start + length);
}

}  // namespace

std::wstring LoadResourceString(UINT id) {
  constexpr int kBufferLength = 100;
  // Zeroed so that a failed load still leaves a terminated, empty string.
  wchar_t buffer[kBufferLength] = {};
  LoadStringW(GetModuleHandleW(nullptr), id, buffer, kBufferLength);
  return std::wstring(buffer);
}

void SetWindowUserData(HWND hwnd, void* user_data) {
  // The previous value is the result, and 0 is a valid previous value: the last error decides.
  SetLastError(ERROR_SUCCESS);
  const LONG_PTR result = SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(user_data));
  CHECK(result != 0 || GetLastError() == ERROR_SUCCESS);
}

RECT ClampedRect(int x, int y, int width, int height) {
  return RECT{x, y, ClampedSum(x, width), ClampedSum(y, height)};
}

RECT PlaceWithinArea(int64_t x, int64_t y, int64_t width, int64_t height, const RECT& area) {
  RECT placed = {};
  PlaceWithin(x, width, area.left, area.right, &placed.left, &placed.right);
  PlaceWithin(y, height, area.top, area.bottom, &placed.top, &placed.bottom);
  return placed;
}
