// CefParseURL and CefCreateURL over the runtime's URL type (libcef/net/url.h):
// the canonical URL (dot segments removed, default port dropped, scheme and
// host lower case), and its parts.
#ifndef CEF_STANDIN_LIBCEF_NET_URL_PARTS_H_
#define CEF_STANDIN_LIBCEF_NET_URL_PARTS_H_
#pragma once

#include <string>

#include "include/internal/cef_types.h"

namespace cef_standin {

class UrlParts {
 public:
  // False (|parts| untouched) when |url| is not an absolute URL.
  static bool Fill(const std::wstring& url, cef_urlparts_t* parts);

  // The canonical URL of |parts|' full URL when it has one, else of the parts
  // joined; false when that is not an absolute URL (no scheme, or no host
  // for a scheme that needs one).
  static bool Create(const cef_urlparts_t& parts, std::wstring* url);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_NET_URL_PARTS_H_
