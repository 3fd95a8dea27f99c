/*
 * Formats a process run as one line of text and appends it to the report file named in the
 * environment. Many processes may share that file, so the line is built completely first and then
 * written at once. Values are escaped so that tabs and line breaks in the file are always
 * separators.
 */
#include "libcef/testing/process_report.h"

#include <windows.h>

#include "libcef/common/utf_conversion.h"

namespace cef_standin {

namespace {

// Backslash, tab and line breaks are escaped so a record stays one line.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      // The backslash itself is doubled, so a path such as C:\new cannot be mistaken for text with
      // an escaped line break.
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// A standard, local scheme "app" and a scheme "res" without flags give "app:standard,local;res:";
// the colon stays even when no flags follow.
std::string SchemeList(const std::vector<SchemeRegistration>& schemes) {
  std::string out;
  for (const SchemeRegistration& scheme : schemes) {
    if (!out.empty())
      out += ";";
    out += scheme.name + ":";
    std::string flags;
    if (scheme.is_standard)
      flags += "standard";
    if (scheme.is_local)
      flags += std::string(flags.empty() ? "" : ",") + "local";
    if (scheme.is_display_isolated)
      flags += std::string(flags.empty() ? "" : ",") + "display_isolated";
    out += flags;
  }
  return out;
}

std::wstring ReportPath() {
  wchar_t buffer[MAX_PATH * 4];
  DWORD length =
      GetEnvironmentVariableW(L"CEF_STANDIN_REPORT", buffer, static_cast<DWORD>(sizeof(buffer) / sizeof(buffer[0])));
  // On success the length excludes the terminator, so it is below the buffer size. A longer value
  // returns the size it needs instead, and is treated like an unset variable.
  if (length == 0 || length >= sizeof(buffer) / sizeof(buffer[0]))
    return std::wstring();
  return std::wstring(buffer, length);
}

}  // namespace

std::string ProcessReportLine(const ProcessRun& run) {
  std::string line = "pid=" + std::to_string(GetCurrentProcessId());
  line += "\ttype=" + Escape(run.process_type);
  line += "\tcommand_line=" + Escape(run.command_line);
  line += "\tschemes=" + Escape(SchemeList(run.schemes));
  // Escaped as a whole, so a tab inside it does not start another field.
  if (!run.extra.empty())
    line += "\t" + Escape(run.extra);
  line += "\n";
  return line;
}

bool AppendProcessReport(const ProcessRun& run) {
  std::wstring path = ReportPath();
  // Reporting is optional, so having no path counts as success.
  if (path.empty())
    return true;
  // Append access without general write access makes each write go to the current end of the file.
  // The sharing flags let other processes have it open at the same time, and OPEN_ALWAYS creates
  // it for the first one.
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  const std::string line = ProcessReportLine(run);
  DWORD written = 0;
  // One WriteFile in append mode: records of processes never interleave.
  BOOL ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
  // A partly written record counts as a failure.
  return ok && written == line.size();
}

}  // namespace cef_standin
