// Finds the cookie store a browser's pages use: the cookie manager of the
// request context's handler, else the context's default manager.
#ifndef CEF_STANDIN_LIBCEF_COOKIES_COOKIE_STORE_BRIDGE_H_
#define CEF_STANDIN_LIBCEF_COOKIES_COOKIE_STORE_BRIDGE_H_
#pragma once

#include "include/cef_request_context.h"
#include "libcef/cookies/cookie_store.h"

namespace cef_standin {

class CookieStoreBridge {
 public:
  // Null when the context has no manager of this runtime.
  static scoped_refptr<CookieStore> ForContext(CefRefPtr<CefRequestContext> context);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_COOKIES_COOKIE_STORE_BRIDGE_H_
