/*
 * Turns a data: URL into an HTML document. The part before the first comma gives type, charset and
 * encoding; the part after it is percent-decoded, then base64-decoded if the header says so, and
 * finally read as HTML or kept as plain text. The output document is written only on success.
 */
#include "libcef/browser/data_url.h"

#include <cctype>

#include "libcef/utf_conversion.h"

namespace cef_standin {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Takes both the standard alphabet and the URL one, where '-' and '_' stand for '+' and '/'.
// Returns -1 for other characters.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+' || c == '-')
    return 62;
  if (c == '/' || c == '_')
    return 63;
  return -1;
}

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string DataUrl::PercentDecode(const std::string& text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a '%' with two hex digits after it is decoded: "%41" gives 4 * 16 + 1 = 65, 'A'. A
    // stray or cut-off '%' is kept as it stands.
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      decoded.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      decoded.push_back(text[i]);
    }
  }
  return decoded;
}

bool DataUrl::Base64Decode(const std::string& text, std::string* bytes) {
  unsigned int buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=' || std::isspace(static_cast<unsigned char>(c)))
      continue;
    const int value = Base64Value(c);
    if (value < 0)
      return false;
    // Six bits enter per character and a byte leaves once eight are there. "TWE=" brings 19, 22
    // and 4: after two characters 12 bits yield 'M' and leave 4, after the third 10 bits yield
    // 'a', and the last 2 are dropped. Old bits may shift out of the top, since at most 12 are
    // ever pending.
    buffer = (buffer << 6) | static_cast<unsigned int>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes->push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return true;
}

bool DataUrl::Decode(const std::wstring& url, net::HtmlDocument* document) {
  const std::string text = ToUtf8(url);
  if (Lower(text.substr(0, 5)) != "data:")
    return false;
  const size_t comma = text.find(',');
  if (comma == std::string::npos)
    return false;
  const std::string header = Lower(text.substr(5, comma - 5));
  std::string body = PercentDecode(text.substr(comma + 1));
  // Counts only at the very end of the header, after the charset if there is one.
  const bool base64 = header.size() >= 7 && header.compare(header.size() - 7, 7, ";base64") == 0;
  if (base64) {
    std::string bytes;
    if (!Base64Decode(body, &bytes))
      return false;
    body.swap(bytes);
  }
  const size_t charset_at = header.find("charset=");
  std::string charset = charset_at == std::string::npos ? std::string() : header.substr(charset_at + 8);
  // Cuts off later parameters: "charset=utf-8;base64" leaves "utf-8". With no ';' the whole rest
  // is kept.
  charset = charset.substr(0, charset.find(';'));
  const std::string mime = header.substr(0, header.find(';'));
  if (mime.empty() || mime == "text/html") {
    *document = net::HtmlReader::Read(body, charset);
  } else {
    *document = net::HtmlDocument();
    document->text = net::HtmlReader::Decode(body, charset);
  }
  return true;
}

}  // namespace cef_standin
