#ifndef MORNIX_SRC_BROWSER_UTIL_WIN_H_
#define MORNIX_SRC_BROWSER_UTIL_WIN_H_

#include <windows.h>

#include <string>

// The string resource of this number from the executable; empty when there is none,
// cut to its first 99 characters when longer.
std::wstring LoadResourceString(UINT id);

// Stores an object pointer (or null) in the window's user-data slot; a failed store is fatal.
void SetWindowUserData(HWND hwnd, void* user_data);

// The rectangle from (x, y) to (x + width, y + height); sums past the int range are clamped to
// it instead of wrapping into a wrong or inverted rectangle.
RECT ClampedRect(int x, int y, int width, int height);

template <typename T>
T GetWindowUserData(HWND hwnd) {
  return reinterpret_cast<T>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

#endif  // MORNIX_SRC_BROWSER_UTIL_WIN_H_
