#ifndef MORNIX_TESTS_SUPPORT_PAGE_PAINT_H_
#define MORNIX_TESTS_SUPPORT_PAGE_PAINT_H_

#include <windows.h>

#include <set>
#include <vector>

namespace test_support {

// True once |window| shows a painted page: text gives many colours (its edges are smoothed), a
// window not yet painted shows one. Reads the screen where the window is (the only way to see
// another process's window under Wine), so the window must not be covered. Only a strip near the
// top is read (where the sample service's pages have their heading): reading the screen is slow
// under Wine, and the cost grows with the area.
// A window of this process that still waits for its WM_PAINT shows whatever was on the screen
// before it (under Wine nothing clears it), often another page: it has not painted yet.
inline bool PagePainted(HWND window) {
  RECT rect;
  if (!IsWindowVisible(window) || !GetClientRect(window, &rect) || rect.right <= 0 || rect.bottom <= 0)
    return false;
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  if (process_id == GetCurrentProcessId() && GetUpdateRect(window, nullptr, FALSE))
    return false;
  rect.right = rect.right < 400 ? rect.right : 400;
  rect.bottom = rect.bottom < 64 ? rect.bottom : 64;
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, rect.right, rect.bottom);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, rect.right, rect.bottom, screen, origin.x, origin.y, SRCCOPY);
  SelectObject(memory, previous);
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), rect.right, -rect.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<DWORD> pixels(static_cast<size_t>(rect.right) * rect.bottom);
  GetDIBits(memory, bitmap, 0, rect.bottom, pixels.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  std::set<DWORD> colours;
  for (size_t i = 0; i < pixels.size() && colours.size() < 8; ++i)
    colours.insert(pixels[i] & 0xFFFFFF);
  return colours.size() >= 8;
}

}  // namespace test_support

#endif  // MORNIX_TESTS_SUPPORT_PAGE_PAINT_H_
