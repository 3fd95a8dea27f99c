/*
 * Splits both URLs with the runtime's parser, brings their parts to one form and compares these as
 * plain strings; a URL that yields no scheme or no host matches nothing, not even itself.
 */
#include "src/browser/url_origin.h"

#include <algorithm>
#include <cctype>

#include "include/cef_parser.h"

namespace {

struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
};

std::string Lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string DefaultPort(const std::string& scheme) {
  if (scheme == "http" || scheme == "ws")
    return "80";
  if (scheme == "https" || scheme == "wss")
    return "443";
  if (scheme == "ftp")
    return "21";
  return std::string();
}

bool ParseOrigin(const std::string& url, Origin& origin) {
  CefURLParts parts;
  if (!CefParseURL(url, parts))
    return false;
  origin.scheme = Lowercase(CefString(&parts.scheme).ToString());
  origin.host = Lowercase(CefString(&parts.host).ToString());
  origin.port = CefString(&parts.port).ToString();
  // An https URL without a port and one naming 443 both end up with "443" and so match; a scheme
  // without a listed default keeps an empty port, which equals only another empty one.
  if (origin.port.empty())
    origin.port = DefaultPort(origin.scheme);
  return !origin.scheme.empty() && !origin.host.empty();
}

}  // namespace

bool IsSameOrigin(const std::string& url, const std::string& other_url) {
  Origin origin, other;
  if (!ParseOrigin(url, origin) || !ParseOrigin(other_url, other))
    return false;
  return origin.scheme == other.scheme && origin.host == other.host && origin.port == other.port;
}
