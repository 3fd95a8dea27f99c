/*
 * Turns a Set-Cookie header into a cookie in one pass. The header is split at semicolons, the
 * first part gives name and value, and defaults taken from the URL are set before the other parts
 * are applied in order, so attributes override defaults. Max-Age beats Expires in either order,
 * and a Domain that does not cover the host refuses the whole header. The domain matcher that
 * tests stored cookies against a host also makes that check.
 */
#include "libcef/net/set_cookie_parser.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "libcef/net/http_date.h"
#include "libcef/utf_conversion.h"

namespace cef_standin {
namespace net {

namespace {

constexpr int64_t kLatestExpiry = 253402300799LL;  // 9999-12-31 23:59:59

std::string Trim(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
    ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
    --end;
  return text.substr(begin, end - begin);
}

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool HasControlCharacters(const std::string& text) {
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F)
      return true;
  }
  return false;
}

// Yields at least one part even for an empty header, which is what lets Parse read parts[0]. The
// empty part after a final ';' is kept and later ignored as an unknown attribute.
std::vector<std::string> SplitOnSemicolons(const std::string& header) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= header.size()) {
    size_t end = header.find(';', start);
    if (end == std::string::npos)
      end = header.size();
    parts.push_back(header.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool IsIpAddress(const std::string& host) {
  if (!host.empty() && host[0] == '[')
    return true;
  for (char c : host) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.')
      return false;
  }
  return true;
}

bool ParseInteger(const std::string& text, int64_t* value) {
  if (text.empty())
    return false;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size())
    return false;
  for (size_t j = i; j < text.size(); ++j) {
    if (!std::isdigit(static_cast<unsigned char>(text[j])))
      return false;
  }
  // At most twelve digits reach strtoll, so it cannot overflow; longer numbers are capped, keeping
  // their sign.
  if (text.size() - i > 12) {  // beyond any sensible lifetime
    *value = text[0] == '-' ? -kLatestExpiry : kLatestExpiry;
    return true;
  }
  *value = std::strtoll(text.c_str(), nullptr, 10);
  return true;
}

}  // namespace

std::string SetCookieParser::DefaultPath(const std::string& request_path) {
  if (request_path.empty() || request_path[0] != '/')
    return "/";
  const size_t last_slash = request_path.rfind('/');
  if (last_slash == 0)
    return "/";
  return request_path.substr(0, last_slash);
}

bool SetCookieParser::DomainMatches(const Cookie& cookie, const std::string& host) {
  if (host == cookie.domain)
    return true;
  if (cookie.host_only || host.size() <= cookie.domain.size() || IsIpAddress(host))
    return false;
  const size_t suffix_start = host.size() - cookie.domain.size();
  return host.compare(suffix_start, std::string::npos, cookie.domain) == 0 &&
         host[suffix_start - 1] == '.';
}

bool SetCookieParser::PathMatches(const std::string& cookie_path, const std::string& request_path) {
  if (request_path.compare(0, cookie_path.size(), cookie_path) != 0)
    return false;
  // A prefix counts only at a segment border: "/docs" covers "/docs" and "/docs/a" but not
  // "/docsx". back() needs a non-empty cookie path, which Parse ensures by storing only paths that
  // start with '/'.
  return request_path.size() == cookie_path.size() || cookie_path.back() == '/' ||
         request_path[cookie_path.size()] == '/';
}

bool SetCookieParser::Parse(const std::string& header, const Url& url, int64_t now, Cookie* cookie) {
  const std::string host = ToUtf8(url.host());
  if (!url.is_valid() || host.empty() || HasControlCharacters(header))
    return false;
  const std::vector<std::string> parts = SplitOnSemicolons(header);
  const std::string& pair = parts[0];
  const size_t equals = pair.find('=');
  // Built aside and copied out at the end, so a refused header leaves the caller's cookie
  // untouched.
  Cookie result;
  if (equals == std::string::npos) {
    result.value = Trim(pair);  // "token" alone is a value with an empty name
  } else {
    result.name = Trim(pair.substr(0, equals));
    result.value = Trim(pair.substr(equals + 1));
  }
  if (result.name.empty() && result.value.empty())
    return false;
  result.domain = host;
  result.path = DefaultPath(ToUtf8(url.path()));
  result.creation = now;
  result.last_access = now;
  bool has_max_age = false;
  for (size_t i = 1; i < parts.size(); ++i) {
    const size_t eq = parts[i].find('=');
    const std::string name = Lower(Trim(parts[i].substr(0, eq)));
    const std::string value = eq == std::string::npos ? std::string() : Trim(parts[i].substr(eq + 1));
    if (!ApplyAttribute(name, value, host, now, &result, &has_max_age))
      return false;
  }
  *cookie = result;
  return true;
}

bool SetCookieParser::ApplyAttribute(const std::string& name, const std::string& value,
                                     const std::string& host, int64_t now, Cookie* cookie,
                                     bool* has_max_age) {
  // A Max-Age that parses overwrites an earlier Expires, and the flag makes a later Expires
  // ignored. One that does not parse leaves the flag unset, so Expires still counts.
  if (name == "max-age") {
    int64_t seconds = 0;
    if (ParseInteger(value, &seconds)) {
      cookie->persistent = true;
      // Zero or less becomes time 0, long past. Otherwise now = 1000 and 3600 seconds give 4600.
      cookie->expires = seconds <= 0 ? 0 : std::min(now + seconds, kLatestExpiry);
      *has_max_age = true;
    }
  } else if (name == "expires" && !*has_max_age) {
    int64_t when = 0;
    if (HttpDate::Parse(value, &when)) {
      cookie->persistent = true;
      cookie->expires = std::min(when, kLatestExpiry);
    }
  } else if (name == "domain" && !value.empty()) {
    std::string domain = Lower(value);
    if (domain[0] == '.')
      domain.erase(0, 1);
    // The probe stands for the cookie as it would be with this Domain, subdomains included, so the
    // usual matching decides whether the host may set it.
    Cookie probe;
    probe.domain = domain;
    probe.host_only = false;
    if (domain.empty() || !DomainMatches(probe, host))
      return false;  // a cookie for another site is refused whole
    // A bare top-level label ("com") may only name the host itself.
    if (domain.find('.') == std::string::npos && domain != host)
      return false;
    cookie->domain = domain;
    cookie->host_only = false;
  } else if (name == "path") {
    // Any other value leaves the path as it was, normally the default.
    if (!value.empty() && value[0] == '/')
      cookie->path = value;
  } else if (name == "secure") {
    cookie->secure = true;
  } else if (name == "httponly") {
    cookie->httponly = true;
  }
  return true;
}

}  // namespace net
}  // namespace cef_standin
