// CefCookieManager over a CookieStore. Work and completion callbacks run on
// the IO thread, as in CEF.
#ifndef CEF_STANDIN_LIBCEF_COOKIES_COOKIE_MANAGER_IMPL_H_
#define CEF_STANDIN_LIBCEF_COOKIES_COOKIE_MANAGER_IMPL_H_
#pragma once

#include <string>
#include <vector>

#include "include/cef_cookie.h"
#include "libcef/common/live_objects.h"
#include "libcef/cookies/cookie_store.h"

namespace cef_standin {

class CookieManagerImpl : public CefCookieManager {
 public:
  explicit CookieManagerImpl(scoped_refptr<CookieStore> store) : store_(store) {}

  // A relative |path| is resolved against the working directory; empty
  // means memory only.
  static std::wstring ResolvePath(const std::wstring& path);

  scoped_refptr<CookieStore> store() const { return store_; }

  // Runs |callback| on the IO thread, if there is a callback.
  static void CompleteOnIo(CefRefPtr<CefCompletionCallback> callback);

  void SetSupportedSchemes(const std::vector<CefString>& schemes, CefRefPtr<CefCompletionCallback> callback) override;
  bool VisitAllCookies(CefRefPtr<CefCookieVisitor> visitor) override;
  bool VisitUrlCookies(const CefString& url, bool includeHttpOnly, CefRefPtr<CefCookieVisitor> visitor) override;
  bool SetCookie(const CefString& url, const CefCookie& cookie, CefRefPtr<CefSetCookieCallback> callback) override;
  bool DeleteCookies(const CefString& url,
                     const CefString& cookie_name,
                     CefRefPtr<CefDeleteCookiesCallback> callback) override;
  bool SetStoragePath(const CefString& path,
                      bool persist_session_cookies,
                      CefRefPtr<CefCompletionCallback> callback) override;
  bool FlushStore(CefRefPtr<CefCompletionCallback> callback) override;

 private:
  bool Visit(const std::string& url, bool include_http_only, CefRefPtr<CefCookieVisitor> visitor);

  scoped_refptr<CookieStore> store_;
  LiveObjectCounter<ObjectKind::kCookieManager> counter_;

  IMPLEMENT_REFCOUNTING(CookieManagerImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_COOKIES_COOKIE_MANAGER_IMPL_H_
