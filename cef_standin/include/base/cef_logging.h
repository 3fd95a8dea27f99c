// LOG, CHECK and DCHECK macros. Messages are handed to cef_log() in
// libcef.dll with their source position and severity.
//
// Severities: LOG_VERBOSE (-1), LOG_INFO (0), LOG_WARNING (1), LOG_ERROR (2),
// LOG_FATAL (3). LOG(FATAL) and a failed CHECK end the process.
#ifndef CEF_INCLUDE_BASE_CEF_LOGGING_H_
#define CEF_INCLUDE_BASE_CEF_LOGGING_H_
#pragma once

#include <cstring>
#include <sstream>
#include <string>

#include "include/base/cef_build.h"
#include "include/base/cef_macros.h"
#include "include/internal/cef_logging_internal.h"

namespace cef {
namespace logging {

typedef int LogSeverity;
// VLOG(n) uses severity -n, so this value matches VLOG(1), and deeper verbose levels lie further
// below it.
const LogSeverity LOG_VERBOSE = -1;
const LogSeverity LOG_INFO = 0;
const LogSeverity LOG_WARNING = 1;
const LogSeverity LOG_ERROR = 2;
const LogSeverity LOG_FATAL = 3;
// Counts severities 0 to 3 only; the negative verbose levels have no place in this range.
const LogSeverity LOG_NUM_SEVERITIES = 4;

// <windows.h> defines ERROR as 0, so LOG(ERROR) arrives here as LOG(0).
const LogSeverity LOG_0 = LOG_ERROR;

#if defined(NDEBUG) && !defined(DCHECK_ALWAYS_ON)
// NDEBUG alone turns DCHECKs off; also defining DCHECK_ALWAYS_ON keeps them on in a release build.
#define CEF_DCHECK_IS_ON 0
#else
#define CEF_DCHECK_IS_ON 1
#endif

#if CEF_DCHECK_IS_ON
const LogSeverity LOG_DFATAL = LOG_FATAL;
const LogSeverity LOG_DCHECK = LOG_FATAL;
#else
// With DCHECKs off, LOG(DFATAL) is still written, but as an ordinary error. LOG_DCHECK must exist
// here too, because the disabled DCHECK stream is still compiled.
const LogSeverity LOG_DFATAL = LOG_ERROR;
const LogSeverity LOG_DCHECK = LOG_INFO;
#endif

inline int GetMinLogLevel() {
  return cef_get_min_log_level();
}

inline int GetVlogLevelHelper(const char* file, size_t N) {
  return cef_get_vlog_level(file, N);
}

// Binding to an array reference takes the length from the type, with no strlen. N counts the
// terminating NUL, so "a.cc" passes 5. A plain const char* does not match; __FILE__ does because
// it is a string literal.
template <size_t N>
int GetVlogLevel(const char (&file)[N]) {
  return GetVlogLevelHelper(file, N);
}

const char* GetLogSeverityName(LogSeverity severity);

// Collects one message and hands it to cef_log() when destroyed.
class LogMessage {
 public:
  LogMessage(const char* file, int line, LogSeverity severity);
  // For CHECK_EQ and friends: |result| is the failure text.
  LogMessage(const char* file, int line, std::string* result);
  // The macros create a temporary LogMessage, which lives until the end of the full expression, so
  // each << on the statement has run before the text is handed over here.
  ~LogMessage();

  std::ostream& stream() { return stream_; }

 private:
  // Only the pointer is kept, so the name must outlive the message; __FILE__ has static storage
  // and meets this.
  const char* file_;
  int line_;
  LogSeverity severity_;
  std::ostringstream stream_;

  DISALLOW_COPY_AND_ASSIGN(LogMessage);
};

// Turns the stream expression of a disabled log statement into void.
class LogMessageVoidify {
 public:
  LogMessageVoidify() {}
  // & binds more loosely than << but more tightly than ?:, so the whole chain of << runs first and
  // its result is then made void, matching the (void)0 branch in LAZY_STREAM.
  void operator&(std::ostream&) {}
};

// Builds the "Check failed: a == b (x vs. y)" text for CHECK_EQ and friends.
template <class t1, class t2>
std::string* MakeCheckOpString(const t1& v1, const t2& v2, const char* names) {
  std::ostringstream ss;
  ss << names << " (" << v1 << " vs. " << v2 << ")";
  // Allocated on the heap so that a null pointer can stand for success; CHECK_OP passes the string
  // on to the LogMessage constructor. CHECK_EQ(2, 3) gives "2 == 3 (2 vs. 3)" here.
  return new std::string(ss.str());
}

// Each function returns null when the comparison holds and the failure text otherwise. The int
// overload wins over the template when both arguments are int. It takes them by value, so a static
// const int class member can be compared without needing an out-of-class definition.
#define CEF_DEFINE_CHECK_OP_IMPL(name, op)                                               \
  template <class t1, class t2>                                                          \
  inline std::string* Check##name##Impl(const t1& v1, const t2& v2, const char* names) { \
    if (v1 op v2)                                                                        \
      return nullptr;                                                                    \
    return MakeCheckOpString(v1, v2, names);                                             \
  }                                                                                      \
  inline std::string* Check##name##Impl(int v1, int v2, const char* names) {             \
    if (v1 op v2)                                                                        \
      return nullptr;                                                                    \
    return MakeCheckOpString(v1, v2, names);                                             \
  }
CEF_DEFINE_CHECK_OP_IMPL(EQ, ==)
CEF_DEFINE_CHECK_OP_IMPL(NE, !=)
CEF_DEFINE_CHECK_OP_IMPL(LE, <=)
CEF_DEFINE_CHECK_OP_IMPL(LT, <)
CEF_DEFINE_CHECK_OP_IMPL(GE, >=)
CEF_DEFINE_CHECK_OP_IMPL(GT, >)
#undef CEF_DEFINE_CHECK_OP_IMPL

}  // namespace logging
}  // namespace cef

// These are macros so that __FILE__ and __LINE__ give the position of the log statement. The
// leading :: lets them expand inside any namespace.
#define COMPACT_GOOGLE_LOG_INFO ::cef::logging::LogMessage(__FILE__, __LINE__, ::cef::logging::LOG_INFO)
#define COMPACT_GOOGLE_LOG_WARNING ::cef::logging::LogMessage(__FILE__, __LINE__, ::cef::logging::LOG_WARNING)
#define COMPACT_GOOGLE_LOG_ERROR ::cef::logging::LogMessage(__FILE__, __LINE__, ::cef::logging::LOG_ERROR)
#define COMPACT_GOOGLE_LOG_FATAL ::cef::logging::LogMessage(__FILE__, __LINE__, ::cef::logging::LOG_FATAL)
#define COMPACT_GOOGLE_LOG_DFATAL ::cef::logging::LogMessage(__FILE__, __LINE__, ::cef::logging::LOG_DFATAL)
#define COMPACT_GOOGLE_LOG_DCHECK ::cef::logging::LogMessage(__FILE__, __LINE__, ::cef::logging::LOG_DCHECK)
// Partner of LOG_0: LOG pastes the severity into both names, so both need a form ending in 0 once
// ERROR has been replaced.
#define COMPACT_GOOGLE_LOG_0 COMPACT_GOOGLE_LOG_ERROR

// The minimum is asked for on each test and not cached here. With a minimum of 1, INFO (0) is off
// while WARNING (1) and ERROR (2) are on.
#define LOG_IS_ON(severity) ((::cef::logging::LOG_##severity) >= ::cef::logging::GetMinLogLevel())

// The level is looked up per source file: where it is 1, VLOG(1) is on and VLOG(2) is off.
// GetMinLogLevel() is not consulted here.
#define VLOG_IS_ON(verboselevel) ((verboselevel) <= ::cef::logging::GetVlogLevel(__FILE__))

// The stream is evaluated only when |condition| holds.
#define LAZY_STREAM(stream, condition) !(condition) ? (void)0 : ::cef::logging::LogMessageVoidify() & (stream)

#define LOG_STREAM(severity) COMPACT_GOOGLE_LOG_##severity.stream()

#define LOG(severity) LAZY_STREAM(LOG_STREAM(severity), LOG_IS_ON(severity))
// The severity is tested first, so |condition| is not evaluated when that severity is off; it must
// not carry side effects the program needs.
#define LOG_IF(severity, condition) LAZY_STREAM(LOG_STREAM(severity), LOG_IS_ON(severity) && (condition))

#define VLOG_STREAM(verbose_level) ::cef::logging::LogMessage(__FILE__, __LINE__, -(verbose_level)).stream()
// An enabled statement evaluates |verbose_level| twice, once for the test and once for the
// severity.
#define VLOG(verbose_level) LAZY_STREAM(VLOG_STREAM(verbose_level), VLOG_IS_ON(verbose_level))
#define VLOG_IF(verbose_level, condition) \
  LAZY_STREAM(VLOG_STREAM(verbose_level), VLOG_IS_ON(verbose_level) && (condition))

// Goes through LOG_IF and so obeys the minimum log level, whereas CHECK tests its condition
// whatever that level is.
#define LOG_ASSERT(condition) LOG_IF(FATAL, !(condition)) << "Assert failed: " #condition ". "

// A failed CHECK writes "Check failed: <expr>. " at fatal severity.
#define CHECK(condition) LAZY_STREAM(LOG_STREAM(FATAL), !(condition)) << "Check failed: " #condition ". "

// The pointer declared in the if is both the test and the message: null skips the statement,
// non-null feeds the log. Both values are evaluated once, as function arguments, and appear in the
// text as written in the source.
#define CHECK_OP(name, op, val1, val2)                                                                   \
  if (std::string* _result = ::cef::logging::Check##name##Impl((val1), (val2), #val1 " " #op " " #val2)) \
  ::cef::logging::LogMessage(__FILE__, __LINE__, _result).stream()

#define CHECK_EQ(val1, val2) CHECK_OP(EQ, ==, val1, val2)
#define CHECK_NE(val1, val2) CHECK_OP(NE, !=, val1, val2)
#define CHECK_LE(val1, val2) CHECK_OP(LE, <=, val1, val2)
#define CHECK_LT(val1, val2) CHECK_OP(LT, <, val1, val2)
#define CHECK_GE(val1, val2) CHECK_OP(GE, >=, val1, val2)
#define CHECK_GT(val1, val2) CHECK_OP(GT, >, val1, val2)

// Takes parentheses so that #if DCHECK_IS_ON() fails to compile when this header is not included,
// where a plain undefined name would quietly count as 0.
#define DCHECK_IS_ON() CEF_DCHECK_IS_ON

// DCHECK_IS_ON() comes first, so when it is 0 neither the log level nor the streamed values are
// evaluated.
#define DLOG(severity) LAZY_STREAM(LOG_STREAM(severity), DCHECK_IS_ON() && LOG_IS_ON(severity))
#define DLOG_IF(severity, condition) \
  LAZY_STREAM(LOG_STREAM(severity), DCHECK_IS_ON() && LOG_IS_ON(severity) && (condition))
#define DVLOG(verbose_level) LAZY_STREAM(VLOG_STREAM(verbose_level), DCHECK_IS_ON() && VLOG_IS_ON(verbose_level))

// When DCHECKs are off the condition is compiled but not evaluated.
#define DCHECK(condition) \
  LAZY_STREAM(LOG_STREAM(DCHECK), DCHECK_IS_ON() && !(condition)) << "Check failed: " #condition ". "

// The outer if keeps both operands compiled, so variables used only here still count as used, but
// they are not evaluated when DCHECKs are off.
#define DCHECK_OP(name, op, val1, val2)                                                                    \
  if (DCHECK_IS_ON())                                                                                      \
    if (std::string* _result = ::cef::logging::Check##name##Impl((val1), (val2), #val1 " " #op " " #val2)) \
  ::cef::logging::LogMessage(__FILE__, __LINE__, _result).stream()

#define DCHECK_EQ(val1, val2) DCHECK_OP(EQ, ==, val1, val2)
#define DCHECK_NE(val1, val2) DCHECK_OP(NE, !=, val1, val2)
#define DCHECK_LE(val1, val2) DCHECK_OP(LE, <=, val1, val2)
#define DCHECK_LT(val1, val2) DCHECK_OP(LT, <, val1, val2)
#define DCHECK_GE(val1, val2) DCHECK_OP(GE, >=, val1, val2)
#define DCHECK_GT(val1, val2) DCHECK_OP(GT, >, val1, val2)

// Does nothing when DCHECKs are off, so execution continues past it and the code that follows must
// still return a valid result.
#define NOTREACHED() DCHECK(false)

#define NOTIMPLEMENTED() LOG(ERROR) << "Not implemented reached in " << __func__

#endif  // CEF_INCLUDE_BASE_CEF_LOGGING_H_
