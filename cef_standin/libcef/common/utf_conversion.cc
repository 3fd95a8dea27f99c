/*
 * Converts text between UTF-8 and UTF-16 by way of single code points. Going to UTF-16, DecodeUtf8
 * reads one code point and AppendUtf16 writes it; going back, Utf16ToUtf8 joins surrogate pairs
 * itself and AppendUtf8 writes the bytes. Bad input never stops a conversion: it clears the ok
 * flag, which the ToUtf16 and ToUtf8 wrappers ignore.
 */
#include "libcef/common/utf_conversion.h"

#include <cstdint>

namespace cef_standin {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsTrail(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Decodes one code point at |s[i]|; advances |i| past it, or past the
// maximal ill-formed subsequence (at least one byte) and gives U+FFFD.
char32_t DecodeUtf8(const unsigned char* s, size_t len, size_t* i, bool* ok) {
  unsigned char lead = s[*i];
  if (lead < 0x80) {
    ++*i;
    return lead;
  }
  size_t needed;
  char32_t cp;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // C0 and C1 are left out because they could only begin overlong forms; like a stray trail byte,
  // they fall to the last branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0)
      low = 0xA0;  // no overlong forms
    if (lead == 0xED)
      high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    cp = lead & 0x07;
    if (lead == 0xF0)
      low = 0x90;  // no overlong forms
    if (lead == 0xF4)
      high = 0x8F;  // nothing above U+10FFFF
  } else {
    ++*i;
    *ok = false;
    return kReplacement;
  }
  size_t pos = *i + 1;
  for (size_t k = 0; k < needed; ++k, ++pos) {
    bool valid = pos < len && IsTrail(s[pos]);
    if (valid && k == 0)
      valid = s[pos] >= low && s[pos] <= high;
    // The offending byte is not consumed, since it may start a valid character: E2 82 41 gives one
    // U+FFFD and then the letter A.
    if (!valid) {
      *i = pos;
      *ok = false;
      return kReplacement;
    }
    cp = (cp << 6) | (s[pos] & 0x3F);
  }
  *i = pos;
  return cp;
}

void AppendUtf16(char32_t cp, std::wstring* out) {
  if (cp < 0x10000) {
    out->push_back(static_cast<wchar_t>(cp));
  } else {
    // U+1F600 leaves 0xF600; its upper ten bits 0x3D give D83D and its lower ten bits 0x200 give
    // DE00.
    cp -= 0x10000;
    out->push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
    out->push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+20AC is split into 4, 6 and 6 bits and becomes E2 82 AC.
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

bool Utf8ToUtf16(const char* src, size_t src_len, std::wstring* output) {
  output->clear();
  if (!src)
    return true;
  // Enough for any input, as a UTF-8 sequence never yields more UTF-16 units than it has bytes.
  output->reserve(src_len);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
  bool ok = true;
  size_t i = 0;
  while (i < src_len)
    AppendUtf16(DecodeUtf8(s, src_len, &i, &ok), output);
  return ok;
}

bool Utf16ToUtf8(const wchar_t* src, size_t src_len, std::string* output) {
  output->clear();
  if (!src)
    return true;
  // One unit needs at most three bytes, U+FFFD included; a surrogate pair needs four bytes for two
  // units.
  output->reserve(src_len * 3);
  bool ok = true;
  for (size_t i = 0; i < src_len; ++i) {
    char32_t unit = static_cast<uint16_t>(src[i]);
    // A high surrogate in the last position has no partner to read and falls through to the
    // replacement below.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < src_len) {
      char32_t next = static_cast<uint16_t>(src[i + 1]);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), output);
        // Skips the low surrogate, which was used up with the high one.
        ++i;
        continue;
      }
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      ok = false;
      unit = kReplacement;
    }
    AppendUtf8(unit, output);
  }
  return ok;
}

std::wstring ToUtf16(const std::string& utf8) {
  std::wstring out;
  Utf8ToUtf16(utf8.data(), utf8.size(), &out);
  return out;
}

std::string ToUtf8(const std::wstring& utf16) {
  std::string out;
  Utf16ToUtf8(utf16.data(), utf16.size(), &out);
  return out;
}

}  // namespace cef_standin
