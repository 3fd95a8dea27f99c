// What a browser's native window tells the browser that owns it. UI thread.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_PAGE_WINDOW_DELEGATE_H_
#define CEF_STANDIN_LIBCEF_BROWSER_PAGE_WINDOW_DELEGATE_H_
#pragma once

#include <windows.h>

namespace cef_standin {

class PageWindowDelegate {
 public:
  // The window is being destroyed (WM_DESTROY), whoever destroyed it; it no
  // longer calls its delegate, which may delete the PageWindow here.
  virtual void OnPageWindowDestroyed() = 0;
  // A WM_COPYDATA from |sender|: the message's result.
  virtual LRESULT OnCopyData(HWND sender, const COPYDATASTRUCT& data) = 0;
  // A key message (WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP, WM_SYSKEYUP, WM_CHAR);
  // true when it was consumed.
  virtual bool OnKeyMessage(const MSG& message) = 0;
  // A mouse message (moves, buttons, wheel) in client coordinates; the
  // wheel's point too.
  virtual void OnMouseMessage(UINT message, WPARAM wparam, POINT point) = 0;
  // The client area is now |width| x |height|.
  virtual void OnPageWindowResized(int width, int height) = 0;
  // A context menu was asked for at |client_point|, or at the focus when it
  // is (-1, -1) (the menu key). A right click goes to the page as a click,
  // and the page asks for its menu itself.
  virtual void OnContextMenuRequested(POINT client_point) = 0;
  // The window painted where a person can see it (shown, not minimised).
  virtual void OnPageWindowSeen() = 0;

 protected:
  virtual ~PageWindowDelegate() = default;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_PAGE_WINDOW_DELEGATE_H_
