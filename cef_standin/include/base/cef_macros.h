/*
 * Helper macros and templates that delete copying or default construction, count array elements at
 * compile time and discard results; each is skipped when a macro of its name already exists.
 */
#ifndef CEF_INCLUDE_BASE_CEF_MACROS_H_
#define CEF_INCLUDE_BASE_CEF_MACROS_H_
#pragma once

#include <stddef.h>

#include "include/base/cef_build.h"

#ifndef DISALLOW_COPY
#define DISALLOW_COPY(TypeName) TypeName(const TypeName&) = delete
#endif

#ifndef DISALLOW_ASSIGN
#define DISALLOW_ASSIGN(TypeName) void operator=(const TypeName&) = delete
#endif

#ifndef DISALLOW_COPY_AND_ASSIGN
#define DISALLOW_COPY_AND_ASSIGN(TypeName) \
  TypeName(const TypeName&) = delete;      \
  void operator=(const TypeName&) = delete
#endif

#ifndef DISALLOW_IMPLICIT_CONSTRUCTORS
#define DISALLOW_IMPLICIT_CONSTRUCTORS(TypeName) \
  TypeName() = delete;                           \
  DISALLOW_COPY_AND_ASSIGN(TypeName)
#endif

#ifndef arraysize
template <typename T, size_t N>
char (&ArraySizeHelper(T (&array)[N]))[N];
// For int a[5] the helper's type is char[5], so this gives 5; a pointer does not compile.
#define arraysize(array) (sizeof(ArraySizeHelper(array)))
#endif

#ifndef ignore_result
template <typename T>
inline void ignore_result(const T&) {}
#endif

#endif  // CEF_INCLUDE_BASE_CEF_MACROS_H_
