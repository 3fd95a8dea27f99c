// Request contexts. Contexts made from another one share its storage (the
// cookie store, cache path and scheme handler factories) and keep handlers
// of their own. Browsers of the next step take their cookie manager from
// the context's handler, or the storage's when the handler gives none.
#ifndef CEF_STANDIN_LIBCEF_COOKIES_REQUEST_CONTEXT_IMPL_H_
#define CEF_STANDIN_LIBCEF_COOKIES_REQUEST_CONTEXT_IMPL_H_
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "include/base/cef_ref_counted.h"
#include "include/cef_request_context.h"
#include "include/cef_scheme.h"
#include "libcef/common/live_objects.h"
#include "libcef/cookies/cookie_manager_impl.h"

namespace cef_standin {

class RequestContextStorage : public base::RefCountedThreadSafe<RequestContextStorage> {
 public:
  RequestContextStorage(const std::wstring& cache_path, bool persist_session_cookies);

  const std::wstring& cache_path() const { return cache_path_; }
  CefRefPtr<CookieManagerImpl> cookie_manager() const { return cookie_manager_; }

  bool RegisterFactory(const std::string& scheme,
                       const std::string& domain,
                       CefRefPtr<CefSchemeHandlerFactory> factory);
  void ClearFactories();
  // The factory for |scheme| and |domain|, else the one for any domain.
  CefRefPtr<CefSchemeHandlerFactory> FindFactory(const std::string& scheme, const std::string& domain);

 private:
  friend class base::RefCountedThreadSafe<RequestContextStorage>;
  ~RequestContextStorage() = default;

  const std::wstring cache_path_;
  const CefRefPtr<CookieManagerImpl> cookie_manager_;
  std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, CefRefPtr<CefSchemeHandlerFactory> > factories_;
};

class RequestContextImpl : public CefRequestContext {
 public:
  RequestContextImpl(scoped_refptr<RequestContextStorage> storage,
                     CefRefPtr<CefRequestContextHandler> handler,
                     bool is_global)
      : storage_(storage), handler_(handler), is_global_(is_global) {}

  scoped_refptr<RequestContextStorage> storage() const { return storage_; }

  bool IsSame(CefRefPtr<CefRequestContext> other) override { return other.get() == this; }
  bool IsSharingWith(CefRefPtr<CefRequestContext> other) override;
  bool IsGlobal() override { return is_global_; }
  CefRefPtr<CefRequestContextHandler> GetHandler() override { return handler_; }
  CefString GetCachePath() override { return storage_->cache_path(); }
  CefRefPtr<CefCookieManager> GetDefaultCookieManager(CefRefPtr<CefCompletionCallback> callback) override;
  bool RegisterSchemeHandlerFactory(const CefString& scheme_name,
                                    const CefString& domain_name,
                                    CefRefPtr<CefSchemeHandlerFactory> factory) override;
  bool ClearSchemeHandlerFactories() override;
  void PurgePluginListCache(bool reload_pages) override {}

 private:
  const scoped_refptr<RequestContextStorage> storage_;
  const CefRefPtr<CefRequestContextHandler> handler_;
  const bool is_global_;
  LiveObjectCounter<ObjectKind::kRequestContext> counter_;

  IMPLEMENT_REFCOUNTING(RequestContextImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_COOKIES_REQUEST_CONTEXT_IMPL_H_
