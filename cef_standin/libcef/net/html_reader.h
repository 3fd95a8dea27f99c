// Reads what the runtime shows of an HTML page: the document title and the
// visible text, from the bytes of the response and its charset.
#ifndef CEF_STANDIN_LIBCEF_NET_HTML_READER_H_
#define CEF_STANDIN_LIBCEF_NET_HTML_READER_H_
#pragma once

#include <string>

namespace cef_standin {
namespace net {

struct HtmlDocument {
  // False when the page has no <title> element (an empty one counts).
  bool has_title = false;
  // Entities decoded, white space collapsed, trimmed.
  std::wstring title;
  // Text outside script, style, head and comments; block elements and <br>
  // start new lines; runs of white space collapse to one space.
  std::wstring text;
};

class HtmlReader {
 public:
  // |charset| from the Content-Type header; empty means a <meta> charset,
  // else UTF-8.
  static HtmlDocument Read(const std::string& bytes, const std::string& charset);

  // Bytes to UTF-16 in a named charset (UTF-8 when unknown or empty).
  static std::wstring Decode(const std::string& bytes, const std::string& charset);

 private:
  static std::string MetaCharset(const std::string& bytes);
};

}  // namespace net
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_NET_HTML_READER_H_
