/*
 * Picks the linkage of the libcef functions: exported while the DLL is built, imported by default,
 * plain only with CEF_STATIC_RUNTIME and without USING_CEF_SHARED.
 */
#ifndef CEF_INCLUDE_INTERNAL_CEF_EXPORT_H_
#define CEF_INCLUDE_INTERNAL_CEF_EXPORT_H_
#pragma once

#include "include/base/cef_build.h"

// libcef.dll defines BUILDING_CEF_SHARED while it is built.
#if defined(BUILDING_CEF_SHARED)
#define CEF_EXPORT __declspec(dllexport)
#elif defined(USING_CEF_SHARED) || !defined(CEF_STATIC_RUNTIME)
#define CEF_EXPORT __declspec(dllimport)
#else
#define CEF_EXPORT
#endif

#define CEF_CALLBACK __stdcall

#endif  // CEF_INCLUDE_INTERNAL_CEF_EXPORT_H_
