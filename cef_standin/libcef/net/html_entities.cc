/*
 * Turns the character references in a piece of HTML text into the characters they stand for, in
 * one pass from left to right. Decode() copies text until it meets '&' and hands that position to
 * DecodeOne(), which appends the result and says how much input it used up. No state is kept
 * between calls.
 */
#include "libcef/net/html_entities.h"

#include <cwctype>

namespace cef_standin {
namespace net {

namespace {

struct NamedReference {
  const wchar_t* name;
  wchar_t value;
};

// Names are matched case-sensitively. Their order does not matter, because DecodeOne() rejects a
// name that runs on into another letter or digit.
const NamedReference kNamed[] = {
    {L"amp", L'&'},      {L"lt", L'<'},        {L"gt", L'>'},        {L"quot", L'"'},
    {L"apos", L'\''},    {L"nbsp", 0x00A0},    {L"copy", 0x00A9},    {L"reg", 0x00AE},
    {L"trade", 0x2122},  {L"middot", 0x00B7},  {L"laquo", 0x00AB},   {L"raquo", 0x00BB},
    {L"ndash", 0x2013},  {L"mdash", 0x2014},   {L"hellip", 0x2026},  {L"lsquo", 0x2018},
    {L"rsquo", 0x2019},  {L"ldquo", 0x201C},   {L"rdquo", 0x201D},   {L"bull", 0x2022},
    {L"yen", 0x00A5},    {L"euro", 0x20AC},    {L"times", 0x00D7},   {L"divide", 0x00F7},
    {L"deg", 0x00B0},    {L"sect", 0x00A7},    {L"para", 0x00B6},    {L"ensp", 0x2002},
    {L"emsp", 0x2003},   {L"thinsp", 0x2009},
};

// Numeric references that name C1 controls mean the Windows-1252 character.
unsigned long FixC1(unsigned long code_point) {
  static const unsigned short kWindows1252[32] = {
      0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  // &#150; is 0x96, so entry 22 gives 0x2013, an en dash. Slots such as 0x81 hold their own value
  // and pass through unchanged.
  if (code_point >= 0x80 && code_point <= 0x9F)
    return kWindows1252[code_point - 0x80];
  return code_point;
}

}  // namespace

bool HtmlEntities::AppendCodePoint(unsigned long code_point, std::wstring* out) {
  code_point = FixC1(code_point);
  // Zero, surrogates and values past the Unicode range stand for no character, so U+FFFD takes
  // their place.
  if (code_point == 0 || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    out->push_back(0xFFFD);
    return true;
  }
  if (code_point >= 0x10000) {
    // 0x1F600 leaves 0xF600 here: the upper ten bits give 0xD83D, the lower ten 0xDE00.
    code_point -= 0x10000;
    out->push_back(static_cast<wchar_t>(0xD800 + (code_point >> 10)));
    out->push_back(static_cast<wchar_t>(0xDC00 + (code_point & 0x3FF)));
  } else {
    out->push_back(static_cast<wchar_t>(code_point));
  }
  return true;
}

size_t HtmlEntities::DecodeOne(const std::wstring& text, size_t at, std::wstring* out) {
  size_t i = at + 1;
  if (i < text.size() && text[i] == L'#') {
    ++i;
    const bool hex = i < text.size() && (text[i] == L'x' || text[i] == L'X');
    if (hex)
      ++i;
    const size_t digits_start = i;
    unsigned long value = 0;
    // At most eight digits are read, so even FFFFFFFF still fits a 32-bit value.
    while (i < text.size() && (hex ? std::iswxdigit(text[i]) : std::iswdigit(text[i])) && i - digits_start < 8) {
      const wchar_t c = text[i];
      const unsigned long digit = std::iswdigit(c) ? c - L'0' : (std::towlower(c) - L'a' + 10);
      value = value * (hex ? 16 : 10) + digit;
      ++i;
    }
    // "&#;" has no digits; returning 0 makes Decode() keep the '&' as text.
    if (i == digits_start)
      return 0;
    if (i < text.size() && text[i] == L';')
      ++i;
    AppendCodePoint(value, out);
    return i - at;
  }
  for (const NamedReference& named : kNamed) {
    const std::wstring name(named.name);
    if (text.compare(i, name.size(), name) != 0)
      continue;
    size_t end = i + name.size();
    const bool terminated = end < text.size() && text[end] == L';';
    if (!terminated && end < text.size() && std::iswalnum(text[end]))
      continue;  // "&ampx" is not "&amp" followed by x
    out->push_back(named.value);
    return end + (terminated ? 1 : 0) - at;
  }
  return 0;
}

std::wstring HtmlEntities::Decode(const std::wstring& text) {
  std::wstring decoded;
  decoded.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == L'&') {
      const size_t used = DecodeOne(text, i, &decoded);
      // What was decoded is not scanned again, so "&amp;lt;" becomes "&lt;" and not '<'.
      if (used > 0) {
        i += used;
        continue;
      }
    }
    decoded.push_back(text[i++]);
  }
  return decoded;
}

}  // namespace net
}  // namespace cef_standin
