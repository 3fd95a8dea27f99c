/*
 * Reads engine messages in two stages: ParseMessage turns text into JSON, calling RepairUnicode
 * only when a first parse fails, and the typed readers then pick single values out of the result.
 * Each reader goes through Field, which walks a path of object keys, and then checks the type it
 * found. Field, Object and Array return references into the value passed in, or to a shared static
 * when nothing fits, so that value must outlive what they return.
 */
#include "libcef/engine/json_read.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "libcef/common/utf_conversion.h"

namespace cef_standin {
namespace engine {

namespace {

// Static, so Field can hand out a reference to it that stays valid after the call.
const Json& NullValue() {
  static const Json null_value;
  return null_value;
}

// The UTF-16 unit of the four hexadecimal digits at |text|[at], or -1.
int EscapedUnit(const std::string& text, size_t at) {
  // Four digits must fit: in a text of 10 characters, 6 is the last start accepted.
  if (at + 4 > text.size())
    return -1;
  int unit = 0;
  for (size_t i = at; i < at + 4; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0)
      return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

bool IsHigh(int unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLow(int unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The unit of a \uXXXX escape at |text|[at], or -1 when there is none.
int EscapeAt(const std::string& text, size_t at) {
  if (at + 1 >= text.size() || text[at] != '\\' || text[at + 1] != 'u')
    return -1;
  return EscapedUnit(text, at + 2);
}

}  // namespace

// Works on the JSON source, before parsing: escapes are looked at first, then the raw bytes of the
// resulting text.
bool RepairUnicode(std::string* text) {
  std::string repaired;
  bool changed = false;
  size_t copied = 0;  // text before this index is in |repaired| or needs no change
  for (size_t i = 0; i < text->size();) {
    if ((*text)[i] != '\\') {
      ++i;
      continue;
    }
    const int unit = EscapeAt(*text, i);
    if (unit < 0) {
      i += 2;  // another escape: its second character is never the start of one
      continue;
    }
    // A high unit followed by a low one is a proper pair, 12 characters in all, and stays.
    // EscapeAt gives -1 at the end of the text or before an ordinary character, which IsLow
    // rejects, so such a high unit counts as lone.
    if (IsHigh(unit) && IsLow(EscapeAt(*text, i + 6))) {
      i += 12;
      continue;
    }
    if (!IsHigh(unit) && !IsLow(unit)) {
      i += 6;
      continue;
    }
    repaired.append(*text, copied, i - copied).append("\\uFFFD");
    i += 6;
    copied = i;
    changed = true;
  }
  if (changed) {
    repaired.append(*text, copied, std::string::npos);
    text->swap(repaired);
  }
  std::wstring wide;
  if (!Utf8ToUtf16(text->data(), text->size(), &wide)) {
    *text = ToUtf8(wide);
    changed = true;
  }
  return changed;
}

Json ParseMessage(const std::string& text) {
  // The parser refuses lone surrogate escapes and ill-formed UTF-8, so well-formed messages pay
  // for neither a copy nor a scan.
  Json message = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!message.is_discarded())
    return message;
  std::string repaired = text;
  if (!RepairUnicode(&repaired))
    return message;
  return Json::parse(repaired, nullptr, /*allow_exceptions=*/false);
}

const Json& Field(const Json& value, const char* path) {
  const Json* at = &value;
  const char* key = path;
  for (;;) {
    // Skips the leading slash of the path and, in later rounds, the separator that key was left
    // on. "/result/frame" thus looks up "result", then "frame".
    if (*key == '/')
      ++key;
    const char* end = std::strchr(key, '/');
    const size_t length = end ? static_cast<size_t>(end - key) : std::strlen(key);
    // Only objects are descended into; an array or a plain value in the middle of the path ends
    // the search.
    if (!at->is_object())
      return NullValue();
    const auto found = at->find(std::string(key, length));
    if (found == at->end())
      return NullValue();
    at = &*found;
    if (!end)
      return *at;
    key = end;
  }
}

std::string Text(const Json& value, const char* path, const std::string& fallback) {
  const Json& found = Field(value, path);
  return found.is_string() ? found.get_ref<const std::string&>() : fallback;
}

long long Integer(const Json& value, const char* path, long long fallback) {
  const Json& found = Field(value, path);
  if (found.is_number_integer())
    return found.get<long long>();
  if (found.is_number_unsigned())
    return found.get<unsigned long long>() <= static_cast<unsigned long long>(LLONG_MAX) ? found.get<long long>()
                                                                                         : fallback;
  if (found.is_number_float()) {
    // The cut is toward zero: 3.9 gives 3 and -3.9 gives -3, while 1e19 gives the fallback. The
    // check must precede the cast, which is undefined for values out of range.
    const double number = found.get<double>();
    // Within ±2^63, where every double converts exactly.
    return std::isfinite(number) && std::fabs(number) < 9.2e18 ? static_cast<long long>(number) : fallback;
  }
  return fallback;
}

// Asks Integer with a fallback of INT_MAX + 1, which no int can hold, so a missing field and a
// number such as 3000000000 fail the same range check.
int Int(const Json& value, const char* path, int fallback) {
  const long long number = Integer(value, path, static_cast<long long>(INT_MAX) + 1);
  return number >= INT_MIN && number <= INT_MAX ? static_cast<int>(number) : fallback;
}

double Number(const Json& value, const char* path, double fallback) {
  const Json& found = Field(value, path);
  if (!found.is_number())
    return fallback;
  const double number = found.get<double>();
  return std::isfinite(number) ? number : fallback;
}

// Strict about the type: 1 or "true" gives the fallback.
bool Flag(const Json& value, const char* path, bool fallback) {
  const Json& found = Field(value, path);
  return found.is_boolean() ? found.get<bool>() : fallback;
}

// Callers can iterate or look up keys in the result without checking it first.
const Json& Object(const Json& value, const char* path) {
  static const Json empty_object = Json::object();
  const Json& found = Field(value, path);
  return found.is_object() ? found : empty_object;
}

const Json& Array(const Json& value, const char* path) {
  static const Json empty_array = Json::array();
  const Json& found = Field(value, path);
  return found.is_array() ? found : empty_array;
}

}  // namespace engine
}  // namespace cef_standin
