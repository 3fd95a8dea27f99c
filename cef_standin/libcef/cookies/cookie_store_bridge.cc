/*
 * Asks the context's handler for a cookie manager first and falls back to the context's default;
 * the dynamic_cast then yields null for a manager of another class, so callers must expect null.
 */
#include "libcef/cookies/cookie_store_bridge.h"

#include "libcef/cookies/cookie_manager_impl.h"

namespace cef_standin {

scoped_refptr<CookieStore> CookieStoreBridge::ForContext(CefRefPtr<CefRequestContext> context) {
  if (!context)
    return nullptr;
  CefRefPtr<CefCookieManager> manager;
  CefRefPtr<CefRequestContextHandler> handler = context->GetHandler();
  if (handler)
    manager = handler->GetCookieManager();
  if (!manager)
    manager = context->GetDefaultCookieManager(nullptr);
  CookieManagerImpl* impl = dynamic_cast<CookieManagerImpl*>(manager.get());
  return impl ? impl->store() : nullptr;
}

}  // namespace cef_standin
