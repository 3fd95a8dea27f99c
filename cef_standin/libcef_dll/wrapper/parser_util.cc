// MIME types and percent-encoding of cef_parser.h, computed in the wrapper.
#include <cstdio>
#include <string>

#include "include/cef_parser.h"

namespace {

// Maps file extensions to MIME types and converts text to and from percent-encoding, working byte
// by byte on UTF-8. The lookup folds case first because its table is in lower case. The encoder
// passes unreserved characters through, and the decoder uses the hex helper both to check an
// escape and to compute its byte.
std::string ToLowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

}  // namespace

CefString CefGetMimeType(const CefString& extension) {
  static const struct {
    const char* extension;
    const char* mime_type;
  } kTypes[] = {
      {"html", "text/html"},
      {"htm", "text/html"},
      {"css", "text/css"},
      {"js", "application/javascript"},
      {"json", "application/json"},
      {"txt", "text/plain"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"svg", "image/svg+xml"},
      {"ico", "image/x-icon"},
      {"pdf", "application/pdf"},
      {"xml", "text/xml"},
      {"zip", "application/zip"},
      {"xls", "application/vnd.ms-excel"},
      {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
  };
  std::string ext = ToLowerAscii(extension.ToString());
  // One leading dot is dropped, so ".HTML" and "html" both give text/html; an empty or unlisted
  // extension gives an empty string.
  if (!ext.empty() && ext[0] == '.')
    ext.erase(0, 1);
  for (const auto& type : kTypes) {
    if (ext == type.extension)
      return type.mime_type;
  }
  return CefString();
}

CefString CefURIEncode(const CefString& text, bool use_plus) {
  std::string in = text.ToString();
  std::string out;
  for (unsigned char c : in) {
    if (IsUnreserved(c)) {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ' && use_plus) {
      out.push_back('+');
    } else {
      char buffer[4];
      // c is unsigned, so byte 0xE9 prints as %E9 and not as a sign-extended value; three
      // characters and the terminator fill the buffer exactly.
      std::snprintf(buffer, sizeof(buffer), "%%%02X", c);
      out += buffer;
    }
  }
  return out;
}

CefString CefURIDecode(const CefString& text, bool convert_to_utf8, cef_uri_unescape_rule_t unescape_rule) {
  std::string in = text.ToString();
  if (unescape_rule == UU_NONE)
    return text;
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    // A malformed or cut-off escape such as "%zz" or "%4" is copied as it stands. There is one
    // pass, so "%2541" gives "%41", and "%2B" stays a plus even when pluses become spaces.
    if (in[i] == '%' && i + 2 < in.size() && HexValue(in[i + 1]) >= 0 && HexValue(in[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(in[i + 1]) * 16 + HexValue(in[i + 2])));
      i += 2;
    } else if (in[i] == '+' && (unescape_rule & UU_REPLACE_PLUS_WITH_SPACE)) {
      out.push_back(' ');
    } else {
      out.push_back(in[i]);
    }
  }
  if (convert_to_utf8)
    return out;  // CefString reads UTF-8; ill-formed bytes become U+FFFD
  std::wstring latin1(out.begin(), out.end());
  // Where char is signed, the range constructor widens byte 0xE9 to 0xFFE9; this rewrites it as
  // 0x00E9, one character per byte.
  for (size_t i = 0; i < out.size(); ++i)
    latin1[i] = static_cast<unsigned char>(out[i]);
  return latin1;
}
