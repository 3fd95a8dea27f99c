// Pages from data: URLs ("data:text/html;charset=utf-8,<title>x</title>",
// base64 too).
#ifndef CEF_STANDIN_LIBCEF_BROWSER_DATA_URL_H_
#define CEF_STANDIN_LIBCEF_BROWSER_DATA_URL_H_
#pragma once

#include <string>

#include "libcef/net/html_reader.h"

namespace cef_standin {

class DataUrl {
 public:
  // False when |url| is not a well-formed data: URL.
  static bool Decode(const std::wstring& url, net::HtmlDocument* document);

 private:
  static std::string PercentDecode(const std::string& text);
  static bool Base64Decode(const std::string& text, std::string* bytes);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_DATA_URL_H_
