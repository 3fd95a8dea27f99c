#include "src/browser/temp_window_win.h"

#include <atomic>

#include "include/base/cef_logging.h"

namespace {

const wchar_t kWindowClassName[] = L"Client_TempWindow";

// Read by the thread that prepares a popup while the UI thread may be destroying the window.
std::atomic<HWND> g_temp_window_handle{nullptr};

// The hidden window belongs to the window manager alone. A close request that reaches it (the
// runtime asks the top-level window of a browser parked here to close) must not destroy it: every
// later popup and developer-tools browser is made inside it.
LRESULT CALLBACK TempWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE)
    return 0;
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void RegisterTempWindowClass(HINSTANCE instance) {
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = TempWindowProc;
  window_class.hInstance = instance;
  window_class.lpszClassName = kWindowClassName;
  RegisterClassExW(&window_class);  // Already registered by an earlier instance: fine.
}

}  // namespace

TempWindowWin::TempWindowWin() : hwnd_(nullptr) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterTempWindowClass(instance);
  // Top-level rather than message-only: the popup's browser window is made as a real child here
  // and moved into its frame as it is. Never shown: no WS_VISIBLE, and nothing calls ShowWindow.
  hwnd_ = CreateWindowExW(0, kWindowClassName, nullptr, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1, 1, nullptr,
                          nullptr, instance, nullptr);
  CHECK(hwnd_);
  g_temp_window_handle = hwnd_;
}

TempWindowWin::~TempWindowWin() {
  g_temp_window_handle = nullptr;
  DestroyWindow(hwnd_);
}

HWND TempWindowWin::GetWindowHandle() {
  return g_temp_window_handle;
}
