// A top-level frame window for tests that holds a browser the way the
// shell's frame does: WM_CLOSE asks the browser to close and is held back,
// unless the browser is closing already (the runtime's WM_CLOSE after
// DoClose), which destroys the frame.
#ifndef CEF_STANDIN_TESTS_BROWSER_SUPPORT_BROWSER_HOST_FRAME_H_
#define CEF_STANDIN_TESTS_BROWSER_SUPPORT_BROWSER_HOST_FRAME_H_
#pragma once

#include <windows.h>

#include "include/cef_browser.h"

namespace browser_tests {

class HostFrame {
 public:
  HostFrame();
  ~HostFrame();

  HWND hwnd() const { return hwnd_; }
  bool alive() const { return hwnd_ != nullptr; }
  // The browser a first WM_CLOSE asks to close.
  void set_browser(CefRefPtr<CefBrowser> browser) { browser_ = browser; }
  int close_messages() const { return close_messages_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  HWND hwnd_ = nullptr;
  CefRefPtr<CefBrowser> browser_;
  int close_messages_ = 0;

  HostFrame(const HostFrame&) = delete;
  HostFrame& operator=(const HostFrame&) = delete;
};

}  // namespace browser_tests

#endif  // CEF_STANDIN_TESTS_BROWSER_SUPPORT_BROWSER_HOST_FRAME_H_
