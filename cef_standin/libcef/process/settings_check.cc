/*
 * Validates start-up settings rule by rule and returns a message for the first one broken, so a
 * later problem shows up only once the earlier one is gone. The locale rule is the only one that
 * needs parsing, done by splitting the text at its separators.
 */
#include "libcef/process/settings_check.h"

namespace cef_standin {

namespace {

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAlnum(char c) {
  return IsAlpha(c) || (c >= '0' && c <= '9');
}

// There is no default label, so an integer outside the listed values falls out of the switch and
// is refused.
bool IsKnownSeverity(cef_log_severity_t severity) {
  switch (severity) {
    case LOGSEVERITY_DEFAULT:
    case LOGSEVERITY_VERBOSE:
    case LOGSEVERITY_INFO:
    case LOGSEVERITY_WARNING:
    case LOGSEVERITY_ERROR:
    case LOGSEVERITY_DISABLE:
      return true;
  }
  return false;
}

}  // namespace

bool IsUsableLocale(const std::string& locale) {
  size_t start = 0;
  bool first = true;
  // The bound includes size() so that a trailing separator is caught: "en-" gives "en", then start
  // 3 and an empty part, which is too short. "es-419" gives "es" and "419" and passes. An empty
  // string fails at once.
  while (start <= locale.size()) {
    size_t end = locale.find_first_of("-_", start);
    if (end == std::string::npos)
      end = locale.size();
    std::string part = locale.substr(start, end - start);
    if (first) {
      if (part.size() < 2 || part.size() > 3)
        return false;
      for (char c : part) {
        if (!IsAlpha(c))
          return false;
      }
    } else {
      if (part.size() < 2 || part.size() > 8)
        return false;
      for (char c : part) {
        if (!IsAlnum(c))
          return false;
      }
    }
    first = false;
    if (end == locale.size())
      break;
    start = end + 1;
  }
  return true;
}

std::string CheckSettings(const cef_settings_t& settings) {
  // Checked before the other fields, because a different size means the caller's structure may be
  // laid out differently.
  if (settings.size != sizeof(cef_settings_t))
    return "settings.size is not sizeof(cef_settings_t)";
  std::string locale = CefString(&settings.locale).ToString();
  if (!locale.empty() && !IsUsableLocale(locale))
    return "unusable locale \"" + locale + "\"";
  if (!IsKnownSeverity(settings.log_severity))
    return "unknown log_severity " + std::to_string(static_cast<int>(settings.log_severity));
  if (settings.multi_threaded_message_loop)
    return "multi_threaded_message_loop is not supported by this runtime";
  if (settings.remote_debugging_port != 0 &&
      (settings.remote_debugging_port < 1024 || settings.remote_debugging_port > 65535))
    return "remote_debugging_port must be 0 or 1024-65535";
  if (settings.uncaught_exception_stack_size < 0)
    return "uncaught_exception_stack_size is negative";
  return std::string();
}

}  // namespace cef_standin
