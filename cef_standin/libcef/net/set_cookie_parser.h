// Reads one Set-Cookie header into a canonical cookie for the URL that set
// it: default domain and path, Domain that must cover the host, Max-Age
// before Expires.
#ifndef CEF_STANDIN_LIBCEF_NET_SET_COOKIE_PARSER_H_
#define CEF_STANDIN_LIBCEF_NET_SET_COOKIE_PARSER_H_
#pragma once

#include <cstdint>
#include <string>

#include "libcef/net/cookie.h"
#include "libcef/net/url.h"

namespace cef_standin {
namespace net {

class SetCookieParser {
 public:
  // False when the header sets no cookie for |url| (no name and value, a
  // Domain of another site, a URL without host). An expired result
  // (IsExpiredAt(now)) asks the store to delete the cookie.
  static bool Parse(const std::string& header, const Url& url, int64_t now, Cookie* cookie);

  // The directory of a request path: "/a/b/c" gives "/a/b", "/a" gives "/".
  static std::string DefaultPath(const std::string& request_path);
  // RFC 6265 domain and path matching.
  static bool DomainMatches(const Cookie& cookie, const std::string& host);
  static bool PathMatches(const std::string& cookie_path, const std::string& request_path);

 private:
  static bool ApplyAttribute(const std::string& name, const std::string& value, const std::string& host,
                             int64_t now, Cookie* cookie, bool* has_max_age);
};

}  // namespace net
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_NET_SET_COOKIE_PARSER_H_
