// Character references of HTML text: &amp; &lt; &#39; &#x4e2d; and the
// common named ones. An unknown or broken reference stays as written.
#ifndef CEF_STANDIN_LIBCEF_NET_HTML_ENTITIES_H_
#define CEF_STANDIN_LIBCEF_NET_HTML_ENTITIES_H_
#pragma once

#include <string>

namespace cef_standin {
namespace net {

class HtmlEntities {
 public:
  static std::wstring Decode(const std::wstring& text);

 private:
  // Decodes the reference starting at text[at] == '&'; returns the length
  // consumed (0: not a reference) and appends its characters to |out|.
  static size_t DecodeOne(const std::wstring& text, size_t at, std::wstring* out);
  static bool AppendCodePoint(unsigned long code_point, std::wstring* out);
};

}  // namespace net
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_NET_HTML_ENTITIES_H_
