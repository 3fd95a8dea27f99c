/*
 * Opens a visible top-level window and routes its closing through the attached browser. The window
 * procedure reaches its object through the window's user data, counts each WM_CLOSE and decides
 * whether to hold it back. Destruction of the window, from either side, clears the object's handle
 * and browser, so the destructor does not destroy it twice.
 */
#include "browser_host_frame.h"

#include "cef_standin/browser_test_api.h"

namespace browser_tests {

namespace {

const wchar_t kClassName[] = L"BrowserTestHostFrame";

// Registering a name twice fails, so the lookup lets several frames share one class.
void RegisterOnce() {
  WNDCLASSEXW existing = {};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(GetModuleHandleW(nullptr), kClassName, &existing))
    return;
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = kClassName;
  RegisterClassExW(&window_class);
}

}  // namespace

HostFrame::HostFrame() {
  RegisterOnce();
  hwnd_ = CreateWindowExW(0, kClassName, L"host frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 10, 10, 700,
                          540, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  // The pointer goes in before the procedure is swapped; messages sent during creation went to
  // DefWindowProcW.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
}

HostFrame::~HostFrame() {
  if (hwnd_)
    DestroyWindow(hwnd_);
}

LRESULT CALLBACK HostFrame::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<HostFrame*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self && message == WM_CLOSE) {
    ++self->close_messages_;
    cef_standin::browser_test::BrowserInfo info;
    const bool browser_closing = self->browser_ &&
                                 cef_standin::browser_test::FindBrowser(self->browser_->GetIdentifier(), &info) &&
                                 info.closing;
    if (self->browser_ && !browser_closing) {
      self->browser_->GetHost()->CloseBrowser(false);
      return 0;
    }
  }
  // WM_NCDESTROY is the last message a window gets, so the link to the object is cut here.
  if (self && message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    self->browser_ = nullptr;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace browser_tests
