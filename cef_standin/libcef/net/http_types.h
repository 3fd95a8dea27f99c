// A response of the engine's, as the runtime looks at it (downloads).
#ifndef CEF_STANDIN_LIBCEF_NET_HTTP_TYPES_H_
#define CEF_STANDIN_LIBCEF_NET_HTTP_TYPES_H_
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cef_standin {
namespace net {

// Header name and value, as sent or received (UTF-8 / Latin-1 bytes).
typedef std::vector<std::pair<std::string, std::string> > HeaderList;

struct HttpResponse {
  // 0 (ERR_NONE) or a cef_errorcode_t value.
  int error = 0;
  int status = 0;
  std::string status_text;
  std::wstring final_url;
  // The URLs the fetch was redirected to, in order.
  std::vector<std::wstring> redirects;
  HeaderList headers;
  std::string body;

  // First header of that name (case-insensitive), or empty.
  std::string Header(const std::string& name) const;
  // "text/html" from "text/html; charset=utf-8" (lower case), and the charset.
  std::string MimeType() const;
  std::string Charset() const;
};

// Case-insensitive ASCII comparison of header names.
bool HeaderNameEquals(const std::string& a, const std::string& b);

}  // namespace net
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_NET_HTTP_TYPES_H_
