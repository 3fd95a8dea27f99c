#ifndef MORNIX_SRC_BROWSER_SHARED_CONTEXT_HANDLER_H_
#define MORNIX_SRC_BROWSER_SHARED_CONTEXT_HANDLER_H_

#include "include/cef_cookie.h"
#include "include/cef_request_context_handler.h"

// Handler of the request context that every root window's browser shares: its own cookie store
// under "cookie" (session cookies kept), and the PDF plug-in always allowed.
class SharedContextHandler : public CefRequestContextHandler {
 public:
  SharedContextHandler();

  // Any thread.
  CefRefPtr<CefCookieManager> GetCookieManager() override;
  bool OnBeforePluginLoad(const CefString& mime_type,
                          const CefString& plugin_url,
                          const CefString& top_origin_url,
                          CefRefPtr<CefWebPluginInfo> plugin_info,
                          PluginPolicy* plugin_policy) override;

 private:
  const CefRefPtr<CefCookieManager> cookie_manager_;

  IMPLEMENT_REFCOUNTING(SharedContextHandler);
  DISALLOW_COPY_AND_ASSIGN(SharedContextHandler);
};

#endif  // MORNIX_SRC_BROWSER_SHARED_CONTEXT_HANDLER_H_
