// Opens a window that a page asked for: asks the opener's client
// OnBeforePopup on the IO thread, then creates the popup browser on the UI
// thread from the window info, client and settings as filled in, with the
// opener's request context. A window of the engine's (the page's own
// window.open or target=_blank) is adopted by the new browser, so that the
// page and its opener know each other; a cancelled one is closed before it
// sent anything.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_POPUP_OPENER_H_
#define CEF_STANDIN_LIBCEF_BROWSER_POPUP_OPENER_H_
#pragma once

#include "cef_standin/browser_test_api.h"
#include <memory>

#include "include/cef_base.h"
#include "libcef/engine/held_popup.h"

namespace cef_standin {

class BrowserHostImpl;

class PopupOpener {
 public:
  // Any thread. False when the IO thread does not exist.
  static bool Open(CefRefPtr<BrowserHostImpl> opener, const browser_test::PopupRequest& request);
  // Any thread: the window |popup| the opener's page opened in the engine. False when the IO thread
  // does not exist (the window is closed unmade).
  static bool OpenFromPage(CefRefPtr<BrowserHostImpl> opener, std::shared_ptr<engine::HeldPopup> popup);

 private:
  // IO thread.
  static void AskAndCreate(CefRefPtr<BrowserHostImpl> opener,
                           const browser_test::PopupRequest& request,
                           std::shared_ptr<engine::HeldPopup> popup);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_POPUP_OPENER_H_
