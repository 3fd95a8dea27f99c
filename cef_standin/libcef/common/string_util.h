// String helpers the runtime needs in several places, written once. ASCII
// rules only: scheme names, header names, host names and file-name stems are
// compared by their ASCII letters.
#ifndef CEF_STANDIN_LIBCEF_COMMON_STRING_UTIL_H_
#define CEF_STANDIN_LIBCEF_COMMON_STRING_UTIL_H_
#pragma once

#include <string>

namespace cef_standin {

std::string AsciiLower(std::string text);
std::wstring AsciiLower(std::wstring text);

// |text| without the leading and trailing characters found in |blanks|.
std::string TrimAny(const std::string& text, const char* blanks);

// 0 to 15 for a hexadecimal digit (either case), -1 for anything else.
int HexDigitValue(char c);

// Each %XX replaced by its byte; a '%' not followed by two hex digits stays as it is.
std::string PercentDecode(const std::string& text);

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_COMMON_STRING_UTIL_H_
