// UTF-8 <-> UTF-16 conversion. Ill-formed input (invalid UTF-8 sequences,
// lone surrogates) becomes U+FFFD; everything else is kept.
#ifndef CEF_STANDIN_LIBCEF_COMMON_UTF_CONVERSION_H_
#define CEF_STANDIN_LIBCEF_COMMON_UTF_CONVERSION_H_
#pragma once

#include <cstddef>
#include <string>

namespace cef_standin {

// Returns false when the input was ill-formed (the output is complete anyway).
bool Utf8ToUtf16(const char* src, size_t src_len, std::wstring* output);
bool Utf16ToUtf8(const wchar_t* src, size_t src_len, std::string* output);

std::wstring ToUtf16(const std::string& utf8);
std::string ToUtf8(const std::wstring& utf16);

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_COMMON_UTF_CONVERSION_H_
