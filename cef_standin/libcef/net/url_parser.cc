/*
 * Splits an absolute URL into its parts and joins parts back into one string. ParseUrl cuts the
 * scheme off at the first colon, then takes the fragment, the query, the authority and the path
 * out of the rest. It ends by calling BuildUrl, so the spec of a parsed URL comes from the same
 * joining code that callers can use on their own parts. Parts are written as they are found, so a
 * false return can leave some of them filled.
 */
#include "libcef/net/url_parser.h"

#include "libcef/common/string_util.h"

namespace cef_standin {

namespace {

bool IsSchemeChar(char c, bool first) {
  bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first)
    return alpha;
  return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Schemes whose URLs always have a host (and a path of at least "/").
bool IsHierarchical(const std::string& scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "ws" || scheme == "wss" ||
         scheme == "file";
}

// -1 means that no default is known, which includes file; EffectivePort hands it on unchanged.
int DefaultPort(const std::string& scheme) {
  if (scheme == "http" || scheme == "ws")
    return 80;
  if (scheme == "https" || scheme == "wss")
    return 443;
  if (scheme == "ftp")
    return 21;
  return -1;
}

// True for empty text as well, so "host:" is accepted with an empty port. Callers must test for
// that before std::stoi, which throws on empty text.
bool AllDigits(const std::string& text) {
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
  }
  return true;
}

bool ParseAuthority(const std::string& authority, ParsedUrl* url) {
  std::string host_port = authority;
  // The last '@' ends the user information, the first ':' in it ends the name: "me:a@b@Host:80"
  // gives user "me", password "a@b", host "host" and port "80".
  size_t at = authority.rfind('@');
  if (at != std::string::npos) {
    std::string userinfo = authority.substr(0, at);
    host_port = authority.substr(at + 1);
    size_t colon = userinfo.find(':');
    url->username = userinfo.substr(0, colon);
    if (colon != std::string::npos)
      url->password = userinfo.substr(colon + 1);
  }
  size_t colon = host_port.rfind(':');
  size_t bracket = host_port.rfind(']');
  // A colon inside brackets belongs to an IPv6 address. In "[::1]" the last colon is before the
  // ']', so there is no port; in "[::1]:80" it is after it.
  if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
    url->port = host_port.substr(colon + 1);
    host_port = host_port.substr(0, colon);
    // The order matters: with only digits and at most five of them, std::stoi sees 99999 at worst
    // and cannot throw or overflow.
    if (!AllDigits(url->port) || url->port.size() > 5 || (!url->port.empty() && std::stoi(url->port) > 65535))
      return false;
  }
  url->host = AsciiLower(host_port);
  return host_port.find_first_of(" \t\r\n<>\\^`{|}") == std::string::npos;
}

}  // namespace

// Parts filled in by hand must keep the port numeric, as ParseUrl does, or std::stoi throws.
int ParsedUrl::EffectivePort() const {
  if (!port.empty())
    return std::stoi(port);
  return DefaultPort(scheme);
}

bool ParseUrl(const std::string& text, ParsedUrl* url) {
  *url = ParsedUrl();
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0)
    return false;
  for (size_t i = 0; i < colon; ++i) {
    if (!IsSchemeChar(text[i], i == 0))
      return false;
  }
  url->scheme = AsciiLower(text.substr(0, colon));
  std::string rest = text.substr(colon + 1);

  // The fragment goes first because a '?' after '#' belongs to it: "x?b#c?d" has the query "b" and
  // the fragment "c?d".
  size_t hash = rest.find('#');
  if (hash != std::string::npos) {
    url->fragment = rest.substr(hash + 1);
    rest = rest.substr(0, hash);
  }
  // Cut before the search for the path's slash, so that "//h?x=/y" has the host "h" and not
  // "h?x=".
  size_t question = rest.find('?');
  if (question != std::string::npos) {
    url->query = rest.substr(question + 1);
    rest = rest.substr(0, question);
  }
  if (rest.compare(0, 2, "//") == 0) {
    url->has_authority = true;
    // Starts behind the two leading slashes: "//h/p" finds index 3, which gives the authority "h"
    // and the path "/p".
    size_t slash = rest.find('/', 2);
    std::string authority = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    url->path = slash == std::string::npos ? std::string() : rest.substr(slash);
    if (!ParseAuthority(authority, url))
      return false;
  } else {
    url->path = rest;
  }
  if (IsHierarchical(url->scheme)) {
    // Also turns down "http:foo", which has no authority and so no host.
    if (url->host.empty() && url->scheme != "file")
      return false;
    if (url->path.empty())
      url->path = "/";
  }
  if (!url->host.empty())
    url->origin = url->scheme + "://" + url->host + (url->port.empty() ? "" : ":" + url->port) + "/";
  return BuildUrl(*url, &url->spec);
}

bool BuildUrl(const ParsedUrl& parts, std::string* spec) {
  std::string scheme = AsciiLower(parts.scheme);
  if (scheme.empty())
    return false;
  // Parts filled in by hand may have a host but no has_authority flag, so the host alone is
  // enough.
  bool authority = parts.has_authority || !parts.host.empty() || IsHierarchical(scheme);
  if (IsHierarchical(scheme) && parts.host.empty() && scheme != "file")
    return false;
  // Collected in a local and assigned last, because ParseUrl passes a |spec| that is a field of
  // |parts|.
  std::string out = scheme + ":";
  if (authority) {
    out += "//";
    if (!parts.username.empty() || !parts.password.empty()) {
      out += parts.username;
      if (!parts.password.empty())
        out += ":" + parts.password;
      out += "@";
    }
    out += AsciiLower(parts.host);
    if (!parts.port.empty())
      out += ":" + parts.port;
    // Without the slash, host "h" and path "p" would run together as "hp".
    if (!parts.path.empty() && parts.path[0] != '/')
      out += "/";
    out += parts.path.empty() && IsHierarchical(scheme) ? "/" : parts.path;
  } else {
    out += parts.path;
  }
  if (!parts.query.empty())
    out += "?" + parts.query;
  if (!parts.fragment.empty())
    out += "#" + parts.fragment;
  *spec = out;
  return true;
}

}  // namespace cef_standin
