// Logging entry points exported by libcef.dll.
#ifndef CEF_INCLUDE_INTERNAL_CEF_LOGGING_INTERNAL_H_
#define CEF_INCLUDE_INTERNAL_CEF_LOGGING_INTERNAL_H_
#pragma once

#include <stddef.h>

#include "include/internal/cef_export.h"

#ifdef __cplusplus
extern "C" {
#endif

// Minimum severity that is written: -1 verbose, 0 info, 1 warning, 2 error,
// 3 fatal. Follows the log_severity given to CefInitialize; a value above 3
// means that nothing below fatal is written.
CEF_EXPORT int cef_get_min_log_level();

// Verbose level for the source file (the same for every file here).
CEF_EXPORT int cef_get_vlog_level(const char* file_start, size_t N);

// Writes |message| with its source position. At fatal severity (3) the
// message always goes to stderr and the process ends with exit code 70.
CEF_EXPORT void cef_log(const char* file, int line, int severity, const char* message);

#ifdef __cplusplus
}
#endif

#endif  // CEF_INCLUDE_INTERNAL_CEF_LOGGING_INTERNAL_H_
