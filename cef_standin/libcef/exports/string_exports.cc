// The cef_string_* functions exported by libcef.dll.
#include <cstdlib>
#include <cstring>
#include <string>

#include "include/internal/cef_string.h"
#include "include/internal/cef_string_types.h"
#include "libcef/common/utf_conversion.h"

namespace {

// Stored as the dtor of copied strings. Because the struct carries this pointer, a string cleared
// from another module is still freed by the heap that allocated it.
template <typename Char>
void FreeChars(Char* str) {
  std::free(str);
}

// Sets |output| to |len| units of |src|. Copies before freeing the old
// contents, so |src| may point into |output|.
template <typename Char, typename Struct>
int SetString(const Char* src, size_t src_len, Struct* output, int copy) {
  if (!output)
    return 0;
  // A null source counts as empty whatever length came with it.
  if (!src)
    src_len = 0;
  // Both stay null for an empty source: an empty string owns no memory and needs no dtor.
  Char* data = nullptr;
  void (*dtor)(Char*) = nullptr;
  if (src_len > 0) {
    if (copy) {
      // One unit more than the text, for the closing zero: 3 wide characters take (3 + 1) * 2 = 8
      // bytes, while length stays 3.
      data = static_cast<Char*>(std::malloc((src_len + 1) * sizeof(Char)));
      // The old contents have not been freed yet, so a failed allocation leaves |output| as it
      // was.
      if (!data)
        return 0;
      std::memcpy(data, src, src_len * sizeof(Char));
      data[src_len] = 0;
      dtor = &FreeChars<Char>;
    } else {
      // Without a copy |output| only borrows |src|: dtor stays null, so clearing will not free it,
      // and |src| must outlive |output|. No closing zero is added.
      data = const_cast<Char*>(src);
    }
  }
  // Contents without a dtor are borrowed and must not be freed here.
  if (output->dtor && output->str)
    output->dtor(output->str);
  output->str = data;
  output->length = src_len;
  output->dtor = dtor;
  return 1;
}

template <typename Struct>
void ClearString(Struct* str) {
  if (!str)
    return;
  if (str->dtor && str->str)
    str->dtor(str->str);
  // With all fields reset, a second clear finds nothing to free.
  str->str = nullptr;
  str->length = 0;
  str->dtor = nullptr;
}

template <typename Struct>
int CompareStrings(const Struct* str1, const Struct* str2) {
  // A null struct compares as an empty string, so null and empty are equal.
  size_t len1 = str1 ? str1->length : 0;
  size_t len2 = str2 ? str2->length : 0;
  size_t common = len1 < len2 ? len1 : len2;
  for (size_t i = 0; i < common; ++i) {
    // The cast to an unsigned type makes bytes above 0x7F sort after ASCII even where char is
    // signed: byte 0xE9 becomes 0xFFFFFFE9, still above any ASCII value.
    auto a = static_cast<unsigned long>(str1->str[i]);
    auto b = static_cast<unsigned long>(str2->str[i]);
    if (a != b)
      return a < b ? -1 : 1;
  }
  // Here the common part is equal, so length decides: "ab" against "abc" gives -1.
  if (len1 == len2)
    return 0;
  return len1 < len2 ? -1 : 1;
}

template <typename Struct>
Struct* AllocUserFree() {
  // The zeroed struct is already a valid empty string: null text, length 0, no dtor. It can go to
  // a set or clear function at once.
  return static_cast<Struct*>(std::calloc(1, sizeof(Struct)));
}

template <typename Struct>
void FreeUserFree(Struct* str) {
  if (!str)
    return;
  // The contents go first, since their pointer and dtor live in the struct freed next.
  ClearString(str);
  std::free(str);
}

// UTF-16 is the wide form on Windows: one conversion serves both string types.
template <typename Struct>
int Utf8ToWide(const char* src, size_t src_len, Struct* output) {
  std::wstring buf;
  const bool ok = cef_standin::Utf8ToUtf16(src, src_len, &buf);
  // Whatever was converted is stored even when the conversion reports a failure, so a result of 0
  // does not mean that |output| is unchanged.
  const int set = SetString(buf.data(), buf.size(), output, true);
  return ok && set ? 1 : 0;
}

}  // namespace

namespace {

// Bytes above 0x7F are not ASCII and become U+FFFD.
template <typename Struct>
int AsciiToWide(const char* src, size_t src_len, Struct* output) {
  std::wstring buf;
  bool ok = true;
  // A null |src| skips the loop and gives an empty string, which counts as success.
  for (size_t i = 0; src && i < src_len; ++i) {
    unsigned char c = static_cast<unsigned char>(src[i]);
    // One bad byte makes the result 0 but does not stop the loop: 'a', 0xE9, 'b' still stores
    // three units, with U+FFFD in the middle.
    ok = ok && c < 0x80;
    buf.push_back(c < 0x80 ? static_cast<wchar_t>(c) : static_cast<wchar_t>(0xFFFD));
  }
  int set = SetString(buf.data(), buf.size(), output, true);
  return ok && set ? 1 : 0;
}

}  // namespace

extern "C" {

CEF_EXPORT int cef_string_wide_set(const wchar_t* src, size_t src_len, cef_string_wide_t* output, int copy) {
  return SetString(src, src_len, output, copy);
}

CEF_EXPORT int cef_string_utf8_set(const char* src, size_t src_len, cef_string_utf8_t* output, int copy) {
  return SetString(src, src_len, output, copy);
}

CEF_EXPORT int cef_string_utf16_set(const char16* src, size_t src_len, cef_string_utf16_t* output, int copy) {
  return SetString(src, src_len, output, copy);
}

CEF_EXPORT void cef_string_wide_clear(cef_string_wide_t* str) {
  ClearString(str);
}
CEF_EXPORT void cef_string_utf8_clear(cef_string_utf8_t* str) {
  ClearString(str);
}
CEF_EXPORT void cef_string_utf16_clear(cef_string_utf16_t* str) {
  ClearString(str);
}

CEF_EXPORT int cef_string_wide_cmp(const cef_string_wide_t* str1, const cef_string_wide_t* str2) {
  return CompareStrings(str1, str2);
}
CEF_EXPORT int cef_string_utf8_cmp(const cef_string_utf8_t* str1, const cef_string_utf8_t* str2) {
  return CompareStrings(str1, str2);
}
CEF_EXPORT int cef_string_utf16_cmp(const cef_string_utf16_t* str1, const cef_string_utf16_t* str2) {
  return CompareStrings(str1, str2);
}

CEF_EXPORT int cef_string_wide_to_utf8(const wchar_t* src, size_t src_len, cef_string_utf8_t* output) {
  std::string out;
  bool ok = cef_standin::Utf16ToUtf8(src, src_len, &out);
  int set = SetString(out.data(), out.size(), output, true);
  return ok && set ? 1 : 0;
}

CEF_EXPORT int cef_string_utf8_to_wide(const char* src, size_t src_len, cef_string_wide_t* output) {
  return Utf8ToWide(src, src_len, output);
}

CEF_EXPORT int cef_string_wide_to_utf16(const wchar_t* src, size_t src_len, cef_string_utf16_t* output) {
  // Both types hold 16-bit units on Windows, so this is a plain copy: the text is not checked, and
  // unpaired surrogates pass through.
  return SetString(src, src_len, output, true);
}

CEF_EXPORT int cef_string_utf16_to_wide(const char16* src, size_t src_len, cef_string_wide_t* output) {
  return SetString(src, src_len, output, true);
}

CEF_EXPORT int cef_string_utf8_to_utf16(const char* src, size_t src_len, cef_string_utf16_t* output) {
  return Utf8ToWide(src, src_len, output);
}

CEF_EXPORT int cef_string_utf16_to_utf8(const char16* src, size_t src_len, cef_string_utf8_t* output) {
  return cef_string_wide_to_utf8(src, src_len, output);
}

CEF_EXPORT int cef_string_ascii_to_wide(const char* src, size_t src_len, cef_string_wide_t* output) {
  return AsciiToWide(src, src_len, output);
}

CEF_EXPORT int cef_string_ascii_to_utf16(const char* src, size_t src_len, cef_string_utf16_t* output) {
  return AsciiToWide(src, src_len, output);
}

CEF_EXPORT cef_string_userfree_wide_t cef_string_userfree_wide_alloc() {
  return AllocUserFree<cef_string_wide_t>();
}
CEF_EXPORT cef_string_userfree_utf8_t cef_string_userfree_utf8_alloc() {
  return AllocUserFree<cef_string_utf8_t>();
}
CEF_EXPORT cef_string_userfree_utf16_t cef_string_userfree_utf16_alloc() {
  return AllocUserFree<cef_string_utf16_t>();
}
CEF_EXPORT void cef_string_userfree_wide_free(cef_string_userfree_wide_t str) {
  FreeUserFree(str);
}
CEF_EXPORT void cef_string_userfree_utf8_free(cef_string_userfree_utf8_t str) {
  FreeUserFree(str);
}
CEF_EXPORT void cef_string_userfree_utf16_free(cef_string_userfree_utf16_t str) {
  FreeUserFree(str);
}

}  // extern "C"
