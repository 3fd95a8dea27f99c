// Cookies as the engine gives and takes them (Network.Cookie,
// Network.CookieParam), to and from CEF's CefCookie and the cookie file's
// canonical form, and which cookies a URL carries.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_ENGINE_COOKIES_H_
#define CEF_STANDIN_LIBCEF_ENGINE_ENGINE_COOKIES_H_
#pragma once

#include <string>

#include "include/internal/cef_types_wrappers.h"
#include "libcef/cookies/cookie.h"
#include "libcef/engine/json.h"

namespace cef_standin {
namespace engine {

class EngineCookies {
 public:
  static CefCookie ToCefCookie(const Json& cookie);
  static net::Cookie ToStored(const Json& cookie);
  // A CookieParam that makes |cookie| again (host-only ones through a URL).
  static Json FromStored(const net::Cookie& cookie);
  // A CookieParam for CefCookieManager::SetCookie(|url|, |cookie|).
  static Json FromCefCookie(const std::string& url, const CefCookie& cookie);
  // Which cookies a request to one URL carries; the URL is read once for all of them.
  class UrlMatcher {
   public:
    explicit UrlMatcher(const std::string& url);
    bool Carries(const Json& cookie, bool include_http_only) const;

   private:
    bool valid_ = false;
    bool secure_ = false;
    std::string host_;
    std::string path_;
  };
  static bool SameCookie(const Json& a, const Json& b);
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_ENGINE_COOKIES_H_
