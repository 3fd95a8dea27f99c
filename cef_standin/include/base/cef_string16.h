// UTF-16 string type. On Windows wchar_t is UTF-16, so string16 is std::wstring.
#ifndef CEF_INCLUDE_BASE_CEF_STRING16_H_
#define CEF_INCLUDE_BASE_CEF_STRING16_H_
#pragma once

#include <string>

#include "include/base/cef_basictypes.h"

namespace base {
typedef ::char16 char16;
typedef std::wstring string16;
}  // namespace base

#endif  // CEF_INCLUDE_BASE_CEF_STRING16_H_
