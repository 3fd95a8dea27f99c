// Where cef_log() writes, and from which severity on.
#ifndef CEF_STANDIN_LIBCEF_PROCESS_LOG_SINK_H_
#define CEF_STANDIN_LIBCEF_PROCESS_LOG_SINK_H_
#pragma once

#include <mutex>
#include <string>

#include "include/internal/cef_types.h"

namespace cef_standin {

// Exit code of a process ended by a fatal log message or a failed check.
constexpr int kFatalExitCode = 70;

class LogSink {
 public:
  static LogSink& Get();

  // Takes log_severity and log_file from the settings of CefInitialize.
  void Configure(cef_log_severity_t severity, const std::wstring& log_file);
  // Back to the defaults (info and above, to stderr).
  void Reset();

  int min_level() const;

  // Below fatal: written when |severity| >= min_level(). Fatal: always
  // written to stderr (and the log file), then the process ends.
  void Write(const char* file, int line, int severity, const char* message);

 private:
  LogSink() = default;

  std::string Format(const char* file, int line, int severity, const char* message) const;
  void WriteToStderr(const std::string& text) const;
  void WriteToFile(const std::string& text) const;

  mutable std::mutex mutex_;
  int min_level_ = 0;
  std::wstring log_file_;
};

// A failed invariant of the runtime: "Check failed: <text>" at fatal severity.
[[noreturn]] void FatalCheck(const char* file, int line, const std::string& text);

}  // namespace cef_standin

#define STANDIN_CHECK(condition, text)                                                      \
  do {                                                                                      \
    if (!(condition))                                                                       \
      ::cef_standin::FatalCheck(__FILE__, __LINE__, std::string(#condition ". ") + (text)); \
  } while (0)

#endif  // CEF_STANDIN_LIBCEF_PROCESS_LOG_SINK_H_
