/*
 * Translates cookies between the engine's JSON, CefCookie and net::Cookie, and decides which of
 * them a URL carries. The leading dot of a domain matters throughout: with it a cookie covers
 * sub-domains, without it only its own host. ToStored turns the dot into a flag and FromStored
 * turns the flag back into a dot or a URL. The conversions share no state; a UrlMatcher keeps just
 * the parsed parts of its URL.
 */
#include "libcef/engine/engine_cookies.h"

#include "include/internal/cef_time.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/engine/json_read.h"
#include "libcef/net/url.h"

namespace cef_standin {
namespace engine {

namespace {

std::string Utf8Of(const cef_string_t& text) {
  return CefString(&text).ToString();
}

// "example.com" or ".example.com" covers example.com and its sub-domains; a host-only cookie
// only its own host.
bool DomainMatches(const std::string& host, const std::string& cookie_domain) {
  const bool host_only = cookie_domain.empty() || cookie_domain[0] != '.';
  const std::string domain = host_only ? cookie_domain : cookie_domain.substr(1);
  if (host == domain)
    return true;
  return !host_only && host.size() > domain.size() &&
         host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
         host[host.size() - domain.size() - 1] == '.';
}

bool PathMatches(const std::string& request_path, const std::string& cookie_path) {
  if (cookie_path.empty() || cookie_path == "/")
    return true;
  if (request_path.compare(0, cookie_path.size(), cookie_path) != 0)
    return false;
  // A prefix counts only up to a segment border: "/docs" covers "/docs" and "/docs/a", but not
  // "/docsearch", whose character at index 5 is 'e'.
  return request_path.size() == cookie_path.size() || cookie_path.back() == '/' ||
         request_path[cookie_path.size()] == '/';
}

}  // namespace

CefCookie EngineCookies::ToCefCookie(const Json& cookie) {
  CefCookie result;
  CefString(&result.name) = Text(cookie, "name");
  CefString(&result.value) = Text(cookie, "value");
  CefString(&result.domain) = Text(cookie, "domain");
  CefString(&result.path) = Text(cookie, "path");
  result.secure = Flag(cookie, "secure");
  result.httponly = Flag(cookie, "httpOnly");
  // A cookie without a session flag is taken for a session cookie, so its expiry is not read.
  result.has_expires = !Flag(cookie, "session", true);
  if (result.has_expires)
    cef_time_from_doublet(Number(cookie, "expires"), &result.expires);
  // The time of this conversion, not of the cookie's making: converting the same cookie twice can
  // give different times.
  cef_time_now(&result.creation);
  result.last_access = result.creation;
  return result;
}

net::Cookie EngineCookies::ToStored(const Json& cookie) {
  net::Cookie stored;
  stored.name = Text(cookie, "name");
  stored.value = Text(cookie, "value");
  const std::string domain = Text(cookie, "domain");
  stored.host_only = domain.empty() || domain[0] != '.';
  // ".example.com" is stored as "example.com" with host_only false; a plain "example.com" is kept
  // as it is with host_only true.
  stored.domain = stored.host_only ? domain : domain.substr(1);
  stored.path = Text(cookie, "path", "/");
  stored.secure = Flag(cookie, "secure");
  stored.httponly = Flag(cookie, "httpOnly");
  stored.persistent = !Flag(cookie, "session", true);
  stored.expires = stored.persistent ? static_cast<int64_t>(Integer(cookie, "expires")) : 0;
  // The engine tells neither time: 0 keeps the file unchanged while the cookies are.
  stored.creation = stored.last_access = 0;
  return stored;
}

Json EngineCookies::FromStored(const net::Cookie& cookie) {
  Json param{{"name", cookie.name},
             {"value", cookie.value},
             {"path", cookie.path},
             {"secure", cookie.secure},
             {"httpOnly", cookie.httponly}};
  if (cookie.host_only)
    param["url"] = std::string(cookie.secure ? "https://" : "http://") + cookie.domain + cookie.path;
  else
    param["domain"] = "." + cookie.domain;
  // Without "expires" the engine makes a session cookie.
  if (cookie.persistent)
    param["expires"] = static_cast<double>(cookie.expires);
  return param;
}

Json EngineCookies::FromCefCookie(const std::string& url, const CefCookie& cookie) {
  Json param{{"url", url},
             {"name", Utf8Of(cookie.name)},
             {"value", Utf8Of(cookie.value)},
             {"secure", cookie.secure != 0},
             {"httpOnly", cookie.httponly != 0}};
  // An empty domain is left out rather than sent, so the engine takes the host from the URL and
  // the cookie stays host-only.
  if (!Utf8Of(cookie.domain).empty())
    param["domain"] = Utf8Of(cookie.domain);
  if (!Utf8Of(cookie.path).empty())
    param["path"] = Utf8Of(cookie.path);
  double expires = 0;
  // A time that cannot be converted is left out, which makes it a session cookie.
  if (cookie.has_expires && cef_time_to_doublet(&cookie.expires, &expires))
    param["expires"] = expires;
  return param;
}

EngineCookies::UrlMatcher::UrlMatcher(const std::string& url) {
  const net::Url parsed = net::Url::Parse(ToUtf16(url));
  valid_ = parsed.is_valid();
  secure_ = parsed.scheme() == L"https";
  host_ = ToUtf8(parsed.host());
  path_ = ToUtf8(parsed.path());
}

bool EngineCookies::UrlMatcher::Carries(const Json& cookie, bool include_http_only) const {
  // A URL that did not parse carries no cookie, not even one with an empty domain that would match
  // its empty host.
  if (!valid_)
    return false;
  if (!include_http_only && Flag(cookie, "httpOnly"))
    return false;
  if (Flag(cookie, "secure") && !secure_)
    return false;
  return DomainMatches(host_, Text(cookie, "domain")) && PathMatches(path_, Text(cookie, "path"));
}

bool EngineCookies::SameCookie(const Json& a, const Json& b) {
  // These three identify a cookie; value and flags may differ. The domain is compared with its
  // dot, so "example.com" and ".example.com" are two cookies.
  for (const char* key : {"name", "domain", "path"}) {
    if (Text(a, key) != Text(b, key))
      return false;
  }
  return true;
}

}  // namespace engine
}  // namespace cef_standin
