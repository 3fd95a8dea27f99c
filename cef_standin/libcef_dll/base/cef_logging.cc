// LogMessage of base/cef_logging.h: collects a message and hands it to cef_log().
#include "include/base/cef_logging.h"

namespace cef {
namespace logging {

const char* GetLogSeverityName(LogSeverity severity) {
  static const char* const kNames[] = {"INFO", "WARNING", "ERROR", "FATAL"};
  // A negative severity must not index the array: -1 gives VERBOSE, and values from
  // LOG_NUM_SEVERITIES up give UNKNOWN.
  if (severity >= 0 && severity < LOG_NUM_SEVERITIES)
    return kNames[severity];
  return severity < 0 ? "VERBOSE" : "UNKNOWN";
}

LogMessage::LogMessage(const char* file, int line, LogSeverity severity)
    : file_(file), line_(line), severity_(severity) {}

LogMessage::LogMessage(const char* file, int line, std::string* result)
    : file_(file), line_(line), severity_(LOG_FATAL) {
  stream_ << "Check failed: " << *result << ". ";
  // The message owns |result|: its text is in the stream by now, so the caller must not use the
  // string again.
  delete result;
}

LogMessage::~LogMessage() {
  std::string message = stream_.str();
  cef_log(file_, line_, severity_, message.c_str());
}

}  // namespace logging
}  // namespace cef
