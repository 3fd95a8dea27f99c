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

#include <memory>
#include <string>

#include "include/cef_base.h"
#include "include/internal/cef_types_wrappers.h"
#include "libcef/engine/held_popup.h"

namespace cef_standin {

class BrowserHostImpl;

// What the opener's client is asked about in OnBeforePopup.
struct PopupAsk {
  std::string url;
  std::string frame_name;
  CefPopupFeatures features;
  cef_window_open_disposition_t disposition = WOD_NEW_POPUP;
  bool user_gesture = true;
};

class PopupOpener {
 public:
  // Any thread: the window |popup| the opener's page opened in the engine. False when the IO thread
  // does not exist (the window is closed unmade).
  static bool OpenFromPage(CefRefPtr<BrowserHostImpl> opener, std::shared_ptr<engine::HeldPopup> popup);

  // IO thread: asks the opener's client, and creates the popup unless it cancels. |popup|: the
  // engine's window, or null for a popup asked for without one.
  static void AskAndCreate(CefRefPtr<BrowserHostImpl> opener,
                           const PopupAsk& request,
                           std::shared_ptr<engine::HeldPopup> popup);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_POPUP_OPENER_H_
