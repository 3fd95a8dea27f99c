// Opens a window that a page asked for: asks the opener's client
// OnBeforePopup on the IO thread, then creates the popup browser on the UI
// thread from the window info, client and settings as filled in, with the
// opener's request context.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_POPUP_OPENER_H_
#define CEF_STANDIN_LIBCEF_BROWSER_POPUP_OPENER_H_
#pragma once

#include "cef_standin/browser_test_api.h"
#include "include/cef_base.h"

namespace cef_standin {

class BrowserHostImpl;

class PopupOpener {
 public:
  // Any thread. False when the IO thread does not exist.
  static bool Open(CefRefPtr<BrowserHostImpl> opener, const browser_test::PopupRequest& request);

 private:
  // IO thread.
  static void AskAndCreate(CefRefPtr<BrowserHostImpl> opener, const browser_test::PopupRequest& request);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_POPUP_OPENER_H_
