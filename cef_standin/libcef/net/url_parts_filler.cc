/*
 * Parses a URL with net::Url and copies its canonical text and parts into a cef_urlparts_t.
 */
#include "libcef/net/url_parts_filler.h"

#include "libcef/net/url.h"

namespace cef_standin {

namespace {

void Set(const std::wstring& value, cef_string_t* target) {
  cef_string_utf16_set(value.c_str(), value.size(), target, 1);
}

}  // namespace

bool UrlPartsFiller::Fill(const std::wstring& text, cef_urlparts_t* parts) {
  const net::Url url = net::Url::Parse(text);
  // All tests come before the first Set, so a refused URL changes no field. Only file may lack a
  // host among hierarchical schemes.
  if (!parts || !url.is_valid() || (url.is_hierarchical() && url.host().empty() && url.scheme() != L"file"))
    return false;
  Set(url.CanonicalWithFragment(), &parts->spec);
  Set(url.scheme(), &parts->scheme);
  Set(url.username(), &parts->username);
  Set(url.password(), &parts->password);
  Set(url.host(), &parts->host);
  Set(url.port(), &parts->port);
  // Keeps an empty origin from turning into "/".
  Set(url.Origin().empty() ? std::wstring() : url.Origin() + L"/", &parts->origin);
  Set(url.path(), &parts->path);
  Set(url.query(), &parts->query);
  return true;
}

}  // namespace cef_standin
