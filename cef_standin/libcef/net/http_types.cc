#include "libcef/net/http_types.h"

#include <cctype>

namespace cef_standin {
namespace net {

namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t\"");
  if (begin == std::string::npos)
    return std::string();
  const size_t end = text.find_last_not_of(" \t\"");
  return text.substr(begin, end - begin + 1);
}

}  // namespace

bool HeaderNameEquals(const std::string& a, const std::string& b) {
  return a.size() == b.size() && Lower(a) == Lower(b);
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
  return Lower(Trim(type.substr(0, type.find(';'))));
}

std::string HttpResponse::Charset() const {
  const std::string type = Lower(Header("Content-Type"));
  const size_t at = type.find("charset=");
  if (at == std::string::npos)
    return std::string();
  return Trim(
      type.substr(at + 8, type.find(';', at) == std::string::npos ? std::string::npos : type.find(';', at) - at - 8));
}

}  // namespace net
}  // namespace cef_standin
