// Fixed-width integer names used throughout the CEF API.
#ifndef CEF_INCLUDE_BASE_CEF_BASICTYPES_H_
#define CEF_INCLUDE_BASE_CEF_BASICTYPES_H_
#pragma once

#include <limits.h>
#include <stddef.h>
#include <stdint.h>

#include "include/base/cef_build.h"

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

// UTF-16 code unit; wchar_t is 16 bits wide on Windows.
typedef wchar_t char16;

#endif  // CEF_INCLUDE_BASE_CEF_BASICTYPES_H_
