// The native window of a browser (class "CefBrowserWindow"): paints the
// page's latest frame from the engine (the browser's background colour
// where no frame is yet), and passes size, mouse, key and other window
// events to its delegate. UI thread only.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_PAGE_WINDOW_H_
#define CEF_STANDIN_LIBCEF_BROWSER_PAGE_WINDOW_H_
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "include/internal/cef_types.h"
#include "libcef/browser/page_window_delegate.h"
#include "libcef/engine/page_frame.h"

namespace cef_standin {

class PageWindow {
 public:
  static const wchar_t kClassName[];

  explicit PageWindow(PageWindowDelegate* delegate);
  // Destroys the window if it still exists (the delegate hears of it).
  ~PageWindow();

  // Creates the window from the window info (styles, rectangle, parent,
  // name, menu id). A child style without a parent becomes a popup
  // window. False when the window could not be made, also when the parent
  // named no longer exists.
  bool Create(const cef_window_info_t& info, cef_color_t background);

  HWND hwnd() const { return hwnd_; }
  // Paints |frame| from now on; only |changed| differs from the frame before (of the same size).
  void SetFrame(std::shared_ptr<const engine::PageFrame> frame, const engine::PageRect& changed);
  // Shown, and its top-level window not minimised.
  bool CanBeSeen() const;
  int frames_painted() const { return frames_painted_; }

 private:
  static void RegisterClassOnce();
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  bool HandleMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  void Paint();
  LRESULT OnCopyData(HWND sender, const COPYDATASTRUCT* data);
  bool OnMouse(UINT message, WPARAM wparam, LPARAM lparam);
  // Unhooks the window and tells the delegate; the rest of its destruction
  // goes to DefWindowProcW.
  void OnDestroy();

  PageWindowDelegate* delegate_;
  HWND hwnd_ = nullptr;
  cef_color_t background_ = 0xFFFFFFFF;
  std::shared_ptr<const engine::PageFrame> frame_;
  int frames_painted_ = 0;

  PageWindow(const PageWindow&) = delete;
  PageWindow& operator=(const PageWindow&) = delete;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_PAGE_WINDOW_H_
