// What every process does first: let the application adjust the command
// line and register its schemes, then, in a sub-process, run that process
// type's job.
#ifndef CEF_STANDIN_LIBCEF_PROCESS_PROCESS_STARTUP_H_
#define CEF_STANDIN_LIBCEF_PROCESS_PROCESS_STARTUP_H_
#pragma once

#include <string>
#include <vector>

#include "include/cef_app.h"
#include "libcef/common/command_line_impl.h"
#include "libcef/process/runtime_observer.h"

namespace cef_standin {

// What CefExecuteProcess returns for each sub-process type, once its job is done.
enum SubProcessExitCode {
  kExitRenderer = 21,            // --type=renderer finished its job
  kExitGpuProcess = 22,          // --type=gpu-process
  kExitUtility = 23,             // --type=utility
  kExitRunNotKept = 28,          // the observer could not keep what the process did
  kExitUnknownProcessType = 29,  // --type=<anything else>
};

struct StartupResult {
  std::string process_type;                 // empty for the browser process
  CefRefPtr<CommandLineImpl> command_line;  // read-only after the hooks
  std::vector<SchemeRegistration> schemes;
};

class ProcessStartup {
 public:
  // Calls OnBeforeCommandLineProcessing and OnRegisterCustomSchemes of
  // |app| (which may be null) and records what they did.
  static StartupResult RunApplicationHooks(CefRefPtr<CefApp> app, CefRefPtr<CommandLineImpl> command_line);

  // Tells the observer what the browser process's start-up did.
  static void ReportBrowserProcess(const StartupResult& startup);

  // Runs the sub-process job of |startup.process_type|; returns its exit code.
  static int RunSubProcess(const StartupResult& startup, CefRefPtr<CefApp> app);

 private:
  static int RunRenderer(const StartupResult& startup, CefRefPtr<CefApp> app);
  static int Finish(const StartupResult& startup, const std::string& extra, int exit_code);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_PROCESS_PROCESS_STARTUP_H_
