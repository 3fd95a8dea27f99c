// CefBrowserHost::CreateBrowser and CreateBrowserSync as libcef.dll's
// entry points (cef_standin_browser_host_create_browser(_sync) in
// libcef/exports/abi_exports.cc) hand them over.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_BROWSER_CREATION_H_
#define CEF_STANDIN_LIBCEF_BROWSER_BROWSER_CREATION_H_
#pragma once

#include "include/cef_browser.h"
#include "include/cef_client.h"

namespace cef_standin {

struct BrowserCreateParams;

class BrowserCreation {
 public:
  // Any thread: the browser is made later on the UI thread. False (and an
  // error in the log) when the runtime is not initialised or the window
  // info is missing.
  static bool CreateAsync(const cef_window_info_t* window_info,
                          CefClient* client,
                          const cef_string_t* url,
                          const cef_browser_settings_t* settings,
                          CefRequestContext* request_context);

  // UI thread: the new browser with one reference for the caller, or null.
  static CefBrowser* CreateSync(const cef_window_info_t* window_info,
                                CefClient* client,
                                const cef_string_t* url,
                                const cef_browser_settings_t* settings,
                                CefRequestContext* request_context);

 private:
  static bool MakeParams(const cef_window_info_t* window_info,
                         CefClient* client,
                         const cef_string_t* url,
                         const cef_browser_settings_t* settings,
                         CefRequestContext* request_context,
                         BrowserCreateParams* params);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_BROWSER_CREATION_H_
