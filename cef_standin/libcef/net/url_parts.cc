/*
 * Converts between URL text and the cef_urlparts_t struct by way of net::Url. Fill parses the text
 * and copies each part out. Create takes the struct's full URL or joins its parts, then parses
 * that text too, so both sources end in the same canonical form. Both use IsAbsolute to decide
 * what is accepted, and write their output only after it has agreed.
 */
#include "libcef/net/url_parts.h"

#include "libcef/common/string_util.h"
#include "libcef/net/url.h"

namespace cef_standin {

namespace {

// The final 1 asks for a copy, needed because a value may be a temporary that is gone after the
// call.
void Set(const std::wstring& value, cef_string_t* target) {
  cef_string_utf16_set(value.c_str(), value.size(), target, 1);
}

// A null str must come with length 0, since the length is used in either case.
std::wstring Text(const cef_string_t& text) {
  return std::wstring(text.str ? text.str : L"", text.length);
}

// An absolute URL a browser would load: a hierarchical one has a host, except with file:.
bool IsAbsolute(const net::Url& url) {
  return url.is_valid() && !(url.is_hierarchical() && url.host().empty() && url.scheme() != L"file");
}

// scheme:[//[user[:password]@]host[:port]][/]path[?query], as written.
std::wstring Join(const cef_urlparts_t& parts, const std::wstring& scheme) {
  const std::wstring host = Text(parts.host);
  const std::wstring path = Text(parts.path);
  std::wstring joined = scheme + L":";
  if (!host.empty() || net::Url::IsSpecialScheme(scheme)) {
    joined += L"//";
    const std::wstring username = Text(parts.username);
    const std::wstring password = Text(parts.password);
    if (!username.empty() || !password.empty())
      joined += username + (password.empty() ? L"" : L":" + password) + L"@";
    joined += host;
    if (parts.port.length > 0)
      joined += L":" + Text(parts.port);
    // Host "h" and path "p" become "h/p"; without a host or special scheme the path follows the
    // colon directly.
    if (!path.empty() && path[0] != L'/')
      joined += L"/";
  }
  joined += path;
  if (parts.query.length > 0)
    joined += L"?" + Text(parts.query);
  return joined;
}

}  // namespace

bool UrlParts::Fill(const std::wstring& text, cef_urlparts_t* parts) {
  const net::Url url = net::Url::Parse(text);
  if (!parts || !IsAbsolute(url))
    return false;
  Set(url.CanonicalWithFragment(), &parts->spec);
  Set(url.scheme(), &parts->scheme);
  Set(url.username(), &parts->username);
  Set(url.password(), &parts->password);
  Set(url.host(), &parts->host);
  Set(url.port(), &parts->port);
  // An empty origin stays empty instead of becoming a lone slash.
  Set(url.Origin().empty() ? std::wstring() : url.Origin() + L"/", &parts->origin);
  Set(url.path(), &parts->path);
  Set(url.query(), &parts->query);
  return true;
}

bool UrlParts::Create(const cef_urlparts_t& parts, std::wstring* url) {
  std::wstring text = Text(parts.spec);
  // A full URL wins: the other fields are then not looked at.
  if (text.empty()) {
    // Lower-cased before the tests below, as the comparison with L"file" is case-sensitive and
    // "FILE" would fail it.
    const std::wstring scheme = AsciiLower(Text(parts.scheme));
    // Without a host, a special scheme's parser would take the path's first segment for one.
    if (scheme.empty() || (parts.host.length == 0 && net::Url::IsSpecialScheme(scheme) && scheme != L"file"))
      return false;
    text = Join(parts, scheme);
  }
  const net::Url parsed = net::Url::Parse(text);
  if (!IsAbsolute(parsed))
    return false;
  *url = parsed.CanonicalWithFragment();
  return true;
}

}  // namespace cef_standin
