/*
 * Reads values out of a received response's header list. The media type and the charset are both
 * cut from Content-Type, found through the same case-blind search, so a missing header ends as an
 * empty string.
 */
#include "libcef/net/http_types.h"

#include "libcef/common/string_util.h"

namespace cef_standin {
namespace net {

namespace {

// Around a header value: spaces, tabs and the quotes of a quoted value.
const char kValueBlanks[] = " \t\"";

}  // namespace

bool HeaderNameEquals(const std::string& a, const std::string& b) {
  return a.size() == b.size() && AsciiLower(a) == AsciiLower(b);
}

std::string HttpResponse::Header(const std::string& name) const {
  for (const auto& header : headers) {
    if (HeaderNameEquals(header.first, name))
      return header.second;
  }
  return std::string();
}

std::string HttpResponse::MimeType() const {
  const std::string type = Header("Content-Type");
  return AsciiLower(TrimAny(type.substr(0, type.find(';')), kValueBlanks));
}

std::string HttpResponse::Charset() const {
  const std::string type = AsciiLower(Header("Content-Type"));
  const size_t at = type.find("charset=");
  if (at == std::string::npos)
    return std::string();
  // The 8 is the length of "charset=". From text/html; charset="UTF-8" this leaves utf-8,
  // lower-cased above and without its quotes.
  return TrimAny(
      type.substr(at + 8, type.find(';', at) == std::string::npos ? std::string::npos : type.find(';', at) - at - 8),
      kValueBlanks);
}

}  // namespace net
}  // namespace cef_standin
