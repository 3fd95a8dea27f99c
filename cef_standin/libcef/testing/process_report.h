// The record each process appends to the file named by CEF_STANDIN_REPORT:
// one line, tab-separated key=value fields (see README.md).
#ifndef CEF_STANDIN_LIBCEF_TESTING_PROCESS_REPORT_H_
#define CEF_STANDIN_LIBCEF_TESTING_PROCESS_REPORT_H_
#pragma once

#include <string>

#include "libcef/process/runtime_observer.h"

namespace cef_standin {

std::string ProcessReportLine(const ProcessRun& run);

// Appends the record of |run| with one write. True when written or when no report file is asked
// for.
bool AppendProcessReport(const ProcessRun& run);

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_TESTING_PROCESS_REPORT_H_
