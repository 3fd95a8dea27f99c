// The record each process appends to the file named by CEF_STANDIN_REPORT:
// one line, tab-separated key=value fields (see README.md).
#ifndef CEF_STANDIN_LIBCEF_PROCESS_REPORT_H_
#define CEF_STANDIN_LIBCEF_PROCESS_REPORT_H_
#pragma once

#include <string>
#include <vector>

#include "cef_standin/test_api.h"

namespace cef_standin {

struct ProcessReport {
  std::string process_type;  // "browser" for the browser process
  std::string command_line;  // UTF-8
  std::vector<test::SchemeRecord> schemes;
  std::string extra;  // per-type detail, may be empty

  std::string ToLine() const;
};

// Appends |report| with one write. True when written or when no report file
// is asked for.
bool AppendProcessReport(const ProcessReport& report);

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_PROCESS_REPORT_H_
