#ifndef MORNIX_SRC_BROWSER_UTIL_WIN_H_
#define MORNIX_SRC_BROWSER_UTIL_WIN_H_

#include <windows.h>

#include <cstdint>
#include <string>

// The string resource of this number from the executable; empty when there is none,
// cut to its first 99 characters when longer.
std::wstring LoadResourceString(UINT id);

// Stores an object pointer (or null) in the window's user-data slot; a failed store is fatal.
void SetWindowUserData(HWND hwnd, void* user_data);

// The rectangle from (x, y) to (x + width, y + height); sums past the int range are clamped to
// it instead of wrapping into a wrong or inverted rectangle.
RECT ClampedRect(int x, int y, int width, int height);

// Where a window of `width` x `height` whose top-left corner asks for (x, y) goes to lie within
// `area`: its size capped to the area's, then moved in as little as needed. Any values, also
// near the ends of the int range, give a rectangle inside the area (an empty area gives its
// top-left corner).
RECT PlaceWithinArea(int64_t x, int64_t y, int64_t width, int64_t height, const RECT& area);

template <typename T>
T GetWindowUserData(HWND hwnd) {
  return reinterpret_cast<T>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

#endif  // MORNIX_SRC_BROWSER_UTIL_WIN_H_
