/*
 * Request contexts are thin handles on a reference-counted storage that holds the cookie manager
 * and the table of scheme handler factories. Calls on a context forward to its storage, so a
 * factory registered or cleared through one context changes what the others on that storage find.
 * The storage's mutex guards the factory table alone; the cache path and the manager are const.
 */
#include "libcef/cookies/request_context_impl.h"

#include "libcef/common/string_util.h"
#include "libcef/process/scheme_registrar_impl.h"

namespace cef_standin {

RequestContextStorage::RequestContextStorage(const std::wstring& cache_path, bool persist_session_cookies)
    : cache_path_(cache_path),
      cookie_manager_(
          new CookieManagerImpl(new CookieStore(CookieManagerImpl::ResolvePath(cache_path), persist_session_cookies))) {
}

bool RequestContextStorage::RegisterFactory(const std::string& scheme,
                                            const std::string& domain,
                                            CefRefPtr<CefSchemeHandlerFactory> factory) {
  // Lower-cased here and in FindFactory alike; a key stored in another case would not be found.
  std::string key_scheme = AsciiLower(scheme);
  if (!SchemeRegistrarImpl::IsValidSchemeName(key_scheme))
    return false;
  std::lock_guard<std::mutex> lock(mutex_);
  auto key = std::make_pair(key_scheme, AsciiLower(domain));
  // A null factory unregisters the pair, and the result is true even when nothing was registered.
  if (factory)
    factories_[key] = factory;
  else
    factories_.erase(key);
  return true;
}

void RequestContextStorage::ClearFactories() {
  std::lock_guard<std::mutex> lock(mutex_);
  factories_.clear();
}

CefRefPtr<CefSchemeHandlerFactory> RequestContextStorage::FindFactory(const std::string& scheme,
                                                                      const std::string& domain) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = factories_.find(std::make_pair(AsciiLower(scheme), AsciiLower(domain)));
  // An entry with an empty domain serves any domain: ("app", "host") is tried first, then ("app",
  // "").
  if (found == factories_.end())
    found = factories_.find(std::make_pair(AsciiLower(scheme), std::string()));
  return found == factories_.end() ? nullptr : found->second;
}

bool RequestContextImpl::IsSharingWith(CefRefPtr<CefRequestContext> other) {
  RequestContextImpl* impl = dynamic_cast<RequestContextImpl*>(other.get());
  // Compares storage identity, so two storages built with the same cache path do not count as
  // shared.
  return impl && impl->storage_.get() == storage_.get();
}

CefRefPtr<CefCookieManager> RequestContextImpl::GetDefaultCookieManager(CefRefPtr<CefCompletionCallback> callback) {
  CookieManagerImpl::CompleteOnIo(callback);
  return storage_->cookie_manager().get();
}

bool RequestContextImpl::RegisterSchemeHandlerFactory(const CefString& scheme_name,
                                                      const CefString& domain_name,
                                                      CefRefPtr<CefSchemeHandlerFactory> factory) {
  return storage_->RegisterFactory(scheme_name.ToString(), domain_name.ToString(), factory);
}

bool RequestContextImpl::ClearSchemeHandlerFactories() {
  storage_->ClearFactories();
  return true;
}

}  // namespace cef_standin
