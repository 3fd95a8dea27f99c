// Checks the settings given to CefInitialize.
#ifndef CEF_STANDIN_LIBCEF_PROCESS_SETTINGS_CHECK_H_
#define CEF_STANDIN_LIBCEF_PROCESS_SETTINGS_CHECK_H_
#pragma once

#include <string>

#include "include/internal/cef_types.h"

namespace cef_standin {

// Returns an empty string for usable settings, else what is wrong.
std::string CheckSettings(const cef_settings_t& settings);

// A locale such as "zh-CN", "en", "es-419": a language of 2-3 letters and
// optional subtags of 2-8 letters or digits, joined by '-' or '_'.
bool IsUsableLocale(const std::string& locale);

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_PROCESS_SETTINGS_CHECK_H_
