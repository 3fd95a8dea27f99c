// Build environment detection used by the public headers.
#ifndef CEF_INCLUDE_BASE_CEF_BUILD_H_
#define CEF_INCLUDE_BASE_CEF_BUILD_H_
#pragma once

#if defined(_WIN32)
#ifndef OS_WIN
#define OS_WIN 1
#endif
#else
#error "This CEF distribution targets Windows only."
#endif

#if defined(_WIN64) || defined(__x86_64__)
#define ARCH_CPU_X86_64 1
#define ARCH_CPU_64_BITS 1
#else
#define ARCH_CPU_X86 1
#define ARCH_CPU_32_BITS 1
#endif

// wchar_t is a UTF-16 code unit on Windows.
#define WCHAR_T_IS_UTF16 1

#if defined(__GNUC__)
#define ALLOW_UNUSED_TYPE __attribute__((unused))
#define WARN_UNUSED_RESULT __attribute__((warn_unused_result))
#else
#define ALLOW_UNUSED_TYPE
#define WARN_UNUSED_RESULT
#endif

#define ALLOW_UNUSED_LOCAL(x) (void)(x)

#ifndef OVERRIDE
#define OVERRIDE override
#endif

#endif  // CEF_INCLUDE_BASE_CEF_BUILD_H_
