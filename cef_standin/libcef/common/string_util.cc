/*
 * Lowers, trims and decodes text by fixed ASCII rules, independent of the locale.
 */
#include "libcef/common/string_util.h"

namespace cef_standin {

namespace {

// Shared by the narrow and wide overloads; characters outside A to Z, non-ASCII ones included,
// pass through unchanged.
template <typename Char>
std::basic_string<Char> Lowered(std::basic_string<Char> text) {
  for (Char& c : text) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<Char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::string AsciiLower(std::string text) {
  return Lowered(std::move(text));
}

std::wstring AsciiLower(std::wstring text) {
  return Lowered(std::move(text));
}

std::string TrimAny(const std::string& text, const char* blanks) {
  const size_t begin = text.find_first_not_of(blanks);
  if (begin == std::string::npos)
    return std::string();
  // For "  ab " with a space as blank, begin is 2 and the last kept index 3, so the length is 3 -
  // 2 + 1 = 2.
  return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

std::string PercentDecode(const std::string& text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    // "%41" gives 4 * 16 + 1 = 65, the letter A. Decoded bytes are not scanned again, so "%2541"
    // becomes "%41".
    const int high = text[i] == '%' && i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
    const int low = high >= 0 ? HexDigitValue(text[i + 2]) : -1;
    if (low >= 0) {
      decoded.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      decoded.push_back(text[i]);
    }
  }
  return decoded;
}

}  // namespace cef_standin
