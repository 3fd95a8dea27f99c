#ifndef MORNIX_SRC_BROWSER_ROOT_WINDOW_DELEGATE_H_
#define MORNIX_SRC_BROWSER_ROOT_WINDOW_DELEGATE_H_

#include "include/cef_request_context.h"

class RootWindowWin;

// What a frame window asks of, and reports to, the manager that made it. UI thread only.
class RootWindowDelegate {
 public:
  // The context for the frame's own browser; null means the runtime's global context.
  virtual CefRefPtr<CefRequestContext> RequestContextFor(RootWindowWin* root_window) = 0;
  // Both the native window and the browser are gone; the manager may drop its reference here.
  virtual void RootWindowDestroyed(RootWindowWin* root_window) = 0;
  // The person closed the frame before its browser came: it is out of sight, waiting only to
  // close that browser, which may never come.
  virtual void RootWindowHidden(RootWindowWin* root_window) = 0;

 protected:
  virtual ~RootWindowDelegate() = default;
};

#endif  // MORNIX_SRC_BROWSER_ROOT_WINDOW_DELEGATE_H_
