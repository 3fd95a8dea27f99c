#ifndef CEF_INCLUDE_CEF_LIFE_SPAN_HANDLER_H_
#define CEF_INCLUDE_CEF_LIFE_SPAN_HANDLER_H_
#pragma once

#include "include/cef_base.h"
#include "include/cef_browser.h"

class CefClient;

/*--cef(source=client)--*/
class CefLifeSpanHandler : public virtual CefBase {
 public:
  typedef cef_window_open_disposition_t WindowOpenDisposition;

  // Called on the IO thread before a popup browser is created. Fill in
  // |windowInfo|, |client| and |settings| for the new browser, or return
  // true to cancel the popup.
  virtual bool OnBeforePopup(CefRefPtr<CefBrowser> browser,
                             CefRefPtr<CefFrame> frame,
                             const CefString& target_url,
                             const CefString& target_frame_name,
                             WindowOpenDisposition target_disposition,
                             bool user_gesture,
                             const CefPopupFeatures& popupFeatures,
                             CefWindowInfo& windowInfo,
                             CefRefPtr<CefClient>& client,
                             CefBrowserSettings& settings,
                             bool* no_javascript_access) {
    return false;
  }

  virtual void OnAfterCreated(CefRefPtr<CefBrowser> browser) {}

  virtual bool RunModal(CefRefPtr<CefBrowser> browser) { return false; }

  // Return false to let CEF send WM_CLOSE to the browser's top-level window.
  virtual bool DoClose(CefRefPtr<CefBrowser> browser) { return false; }

  virtual void OnBeforeClose(CefRefPtr<CefBrowser> browser) {}
};

#endif  // CEF_INCLUDE_CEF_LIFE_SPAN_HANDLER_H_
