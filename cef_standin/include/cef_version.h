#ifndef CEF_INCLUDE_CEF_VERSION_H_
#define CEF_INCLUDE_CEF_VERSION_H_
#pragma once

#include "include/internal/cef_export.h"

#define CEF_VERSION "3.2623.0.standin"
#define CEF_VERSION_MAJOR 3
#define CEF_COMMIT_NUMBER 0
#define CEF_COMMIT_HASH "standin"
#define COPYRIGHT_YEAR 2016

#define CHROME_VERSION_MAJOR 49
#define CHROME_VERSION_MINOR 0
#define CHROME_VERSION_BUILD 2623
#define CHROME_VERSION_PATCH 0

#define DO_MAKE_STRING(p) #p
#define MAKE_STRING(p) DO_MAKE_STRING(p)

// The API version these headers describe; libcef.dll must report the same.
#define CEF_API_HASH_UNIVERSAL "64b27477b82b44b51ce817522f744fca6768cbbb"
#define CEF_API_HASH_PLATFORM "64b27477b82b44b51ce817522f744fca6768cbbb"

#ifdef __cplusplus
extern "C" {
#endif

// The API hash of libcef.dll: entry 0 the platform hash, 1 the universal hash.
CEF_EXPORT const char* cef_api_hash(int entry);

// Version numbers of libcef.dll: entries 0-1 CEF major and commit number,
// 2-5 Chrome major, minor, build and patch.
CEF_EXPORT int cef_version_info(int entry);

#ifdef __cplusplus
}
#endif

#endif  // CEF_INCLUDE_CEF_VERSION_H_
