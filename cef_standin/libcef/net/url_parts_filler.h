// CefParseURL over the runtime's URL parser (libcef/net/url.h): the
// canonical URL (dot segments removed, default port dropped, scheme and host
// lower case), and its parts.
#ifndef CEF_STANDIN_LIBCEF_NET_URL_PARTS_FILLER_H_
#define CEF_STANDIN_LIBCEF_NET_URL_PARTS_FILLER_H_
#pragma once

#include <string>

#include "include/internal/cef_types.h"

namespace cef_standin {

class UrlPartsFiller {
 public:
  // False (|parts| untouched) when |url| is not an absolute URL.
  static bool Fill(const std::wstring& url, cef_urlparts_t* parts);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_NET_URL_PARTS_FILLER_H_
