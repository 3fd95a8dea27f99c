// Finds the cookie store a browser's requests use: the cookie manager of
// the request context's handler, else the context's default manager, and
// behind it the net::CookieStore that keeps the cookies (in the manager's
// folder, or in memory).
#ifndef CEF_STANDIN_LIBCEF_BROWSER_COOKIE_STORE_BRIDGE_H_
#define CEF_STANDIN_LIBCEF_BROWSER_COOKIE_STORE_BRIDGE_H_
#pragma once

#include <memory>

#include "include/cef_request_context.h"
#include "libcef/net/cookie_store.h"

namespace cef_standin {

class CookieStore;

class CookieStoreBridge {
 public:
  // Null when the context has no manager of this runtime.
  static std::shared_ptr<net::CookieStore> ForContext(CefRefPtr<CefRequestContext> context);
  static std::shared_ptr<net::CookieStore> ForManager(CefRefPtr<CefCookieManager> manager);
  // At CefShutdown: memory cookies end with the runtime.
  static void ForgetMemoryStores();

 private:
  static std::shared_ptr<net::CookieStore> ForMemoryStore(const CookieStore* store);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_COOKIE_STORE_BRIDGE_H_
