// cef_standin_page_tool: acts as the page of a browser in another process.
//
//   cef_standin_page_tool [--out FILE] WINDOW COMMAND...
//   cef_standin_page_tool --screenshot FILE.bmp
//
// WINDOW is a browser window handle (decimal or 0x hex) or "first" (the
// first visible window of class CefBrowserWindow). The reply goes to
// stdout, or to FILE. Exit code: 0 known command, 1 unknown command,
// 2 no such window, 3 bad arguments.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cef_standin/browser_test_api.h"

namespace {

HWND FirstBrowserWindow() {
  struct Search {
    static BOOL CALLBACK Visit(HWND hwnd, LPARAM found) {
      wchar_t name[64] = {};
      GetClassNameW(hwnd, name, 64);
      if (wcscmp(name, cef_standin::browser_test::kBrowserWindowClass) == 0 && IsWindowVisible(hwnd)) {
        *reinterpret_cast<HWND*>(found) = hwnd;
        return FALSE;
      }
      EnumChildWindows(hwnd, Visit, found);
      return *reinterpret_cast<HWND*>(found) == nullptr;
    }
  };
  HWND found = nullptr;
  EnumWindows(Search::Visit, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The whole screen as a 24-bit bottom-up BMP.
bool SaveScreenshot(const std::wstring& path) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  GdiFlush();
  const DWORD row = static_cast<DWORD>((width * 3 + 3) & ~3);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
  file.bfSize = file.bfOffBits + row * static_cast<DWORD>(height);
  FILE* out = _wfopen(path.c_str(), L"wb");
  bool ok = out != nullptr;
  if (out) {
    fwrite(&file, sizeof(file), 1, out);
    fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, out);
    fwrite(bits, 1, row * static_cast<size_t>(height), out);
    fclose(out);
  }
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}

HWND ParseWindow(const std::wstring& text) {
  if (text == L"first")
    return FirstBrowserWindow();
  return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(wcstoull(text.c_str(), nullptr, 0)));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wstring(argv[1]) == L"--screenshot")
    return SaveScreenshot(argv[2]) ? 0 : 3;
  int next = 1;
  std::wstring out_file;
  if (argc > 2 && std::wstring(argv[1]) == L"--out") {
    out_file = argv[2];
    next = 3;
  }
  if (argc - next < 2)
    return 3;
  HWND window = ParseWindow(argv[next++]);
  if (!window || !IsWindow(window))
    return 2;
  std::wstring command_wide;
  for (int i = next; i < argc; ++i)
    command_wide += (i > next ? L" " : L"") + std::wstring(argv[i]);
  std::string command(WideCharToMultiByte(CP_UTF8, 0, command_wide.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, command_wide.c_str(), -1, &command[0], static_cast<int>(command.size()), nullptr,
                      nullptr);
  command.resize(command.size() - 1);  // the terminating zero
  std::string reply;
  const bool known = cef_standin::browser_test::SendPageCommand(window, command, &reply);
  FILE* out = out_file.empty() ? stdout : _wfopen(out_file.c_str(), L"wb");
  if (out) {
    fwrite(reply.data(), 1, reply.size(), out);
    if (out != stdout)
      fclose(out);
  }
  return known ? 0 : 1;
}
