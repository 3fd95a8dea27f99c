/*
 * Formats log messages and writes each to stderr or to the configured file. One LogSink serves the
 * whole process, behind both cef_log and FatalCheck. Its mutex guards the threshold and the file
 * name, and is held while writing so that messages of different threads do not mix. A fatal
 * message skips the threshold and ends the process once it is written.
 */
#include "libcef/process/log_sink.h"

#include <windows.h>

#include <cstring>

#include "include/internal/cef_logging_internal.h"

namespace cef_standin {

namespace {

constexpr int kLevelVerbose = -1;
constexpr int kLevelFatal = 3;
// Equal to the fatal level: Write drops whatever is below 3, while fatal messages still get out
// and end the process.
constexpr int kLevelNothingBelowFatal = kLevelFatal;

const char* SeverityName(int severity) {
  switch (severity) {
    case 0:
      return "INFO";
    case 1:
      return "WARNING";
    case 2:
      return "ERROR";
    case 3:
      return "FATAL";
    default:
      return severity < 0 ? "VERBOSE" : "UNKNOWN";
  }
}

// The setting and the messages count on different scales. LOGSEVERITY_WARNING becomes 1, so
// warnings (1) pass the test in Write and infos (0) do not.
int LevelForSeverity(cef_log_severity_t severity) {
  switch (severity) {
    case LOGSEVERITY_VERBOSE:
      return kLevelVerbose;
    case LOGSEVERITY_WARNING:
      return 1;
    case LOGSEVERITY_ERROR:
      return 2;
    case LOGSEVERITY_DISABLE:
      return kLevelNothingBelowFatal;
    case LOGSEVERITY_DEFAULT:
    case LOGSEVERITY_INFO:
    default:
      return 0;
  }
}

}  // namespace

LogSink& LogSink::Get() {
  static LogSink* sink = new LogSink();  // never destroyed: logging works until the end
  return *sink;
}

void LogSink::Configure(cef_log_severity_t severity, const std::wstring& log_file) {
  std::lock_guard<std::mutex> lock(mutex_);
  min_level_ = LevelForSeverity(severity);
  log_file_ = log_file;
}

void LogSink::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  min_level_ = 0;
  log_file_.clear();
}

int LogSink::min_level() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return min_level_;
}

// Touches no members, so Write can call it before taking the lock. A null file or message counts
// as empty.
std::string LogSink::Format(const char* file, int line, int severity, const char* message) const {
  const char* base = file ? file : "";
  // Moves past each separator of either kind, so "a/b\c.cc" ends as "c.cc". A full line looks like
  // "[12:34:WARNING:c.cc(7)] text".
  for (const char* p = base; *p; ++p) {
    if (*p == '/' || *p == '\\')
      base = p + 1;
  }
  std::string text = "[";
  text += std::to_string(GetCurrentProcessId()) + ":" + std::to_string(GetCurrentThreadId());
  text += ":" + std::string(SeverityName(severity)) + ":" + base + "(" + std::to_string(line) + ")] ";
  text += message ? message : "";
  text += "\n";
  return text;
}

void LogSink::WriteToStderr(const std::string& text) const {
  // A process without a console may have no stderr handle; its message is then dropped.
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  DWORD written = 0;
  if (err && err != INVALID_HANDLE_VALUE)
    WriteFile(err, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Reads log_file_, so the caller must hold mutex_. The file is opened for each message in append
// mode and shared for writing, which lets several processes add to the same log.
void LogSink::WriteToFile(const std::string& text) const {
  HANDLE file = CreateFileW(log_file_.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return;  // an unwritable log file loses the message, nothing else
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

void LogSink::Write(const char* file, int line, int severity, const char* message) {
  std::string text = Format(file, line, severity, message);
  std::lock_guard<std::mutex> lock(mutex_);
  // Goes to both targets, stderr first, so the message is out even if the file cannot be opened.
  if (severity >= kLevelFatal) {
    WriteToStderr(text);
    if (!log_file_.empty())
      WriteToFile(text);
    // TerminateProcess, not ExitProcess: other threads may hold locks that
    // DLL detach code would wait for.
    TerminateProcess(GetCurrentProcess(), kFatalExitCode);
    return;
  }
  if (severity < min_level_)
    return;
  if (log_file_.empty())
    WriteToStderr(text);
  else
    WriteToFile(text);
}

void FatalCheck(const char* file, int line, const std::string& text) {
  std::string message = "Check failed: " + text;
  LogSink::Get().Write(file, line, kLevelFatal, message.c_str());
  for (;;)
    Sleep(INFINITE);  // TerminateProcess does not return; keeps [[noreturn]] honest
}

}  // namespace cef_standin

extern "C" {

CEF_EXPORT int cef_get_min_log_level() {
  return cef_standin::LogSink::Get().min_level();
}

// The same level for each source file; VLOG(n) is on where n is not above it.
CEF_EXPORT int cef_get_vlog_level(const char* file_start, size_t N) {
  return 0;
}

CEF_EXPORT void cef_log(const char* file, int line, int severity, const char* message) {
  cef_standin::LogSink::Get().Write(file, line, severity, message);
}

}  // extern "C"
