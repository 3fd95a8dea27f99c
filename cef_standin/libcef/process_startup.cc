/*
 * Runs the application's start-up hooks and turns their outcome into a process report.
 * RunApplicationHooks comes first, and its StartupResult feeds either ReportBrowserProcess or
 * RunSubProcess. A sub-process does its work by type and ends in Finish, which writes the report
 * and picks the exit code.
 */
#include "libcef/process_startup.h"

#include "include/base/cef_logging.h"
#include "libcef/process_report.h"
#include "libcef/records.h"
#include "libcef/scheme_registrar_impl.h"
#include "libcef/values_impl.h"

namespace cef_standin {

StartupResult ProcessStartup::RunApplicationHooks(CefRefPtr<CefApp> app,
                                                  CefRefPtr<CommandLineImpl> command_line) {
  StartupResult result;
  // Read before the hook runs, so a hook that edits the "type" switch does not change how this
  // process is treated.
  result.process_type = command_line->GetSwitchValue("type").ToString();
  result.command_line = command_line;
  if (app)
    app->OnBeforeCommandLineProcessing(result.process_type, command_line.get());
  // Locked only after the hook has had its chance to edit it. The result shares this object, so
  // the reports written later include the hook's changes.
  command_line->SetReadOnly();
  Records::Get().AddCommandLine(
      test::CommandLineRecord{result.process_type, command_line->GetCommandLineString().ToString()});

  CefRefPtr<SchemeRegistrarImpl> registrar = new SchemeRegistrarImpl(result.process_type);
  if (app)
    app->OnRegisterCustomSchemes(registrar.get());
  // The application may keep a reference to the registrar; detaching before the copy is taken
  // makes that copy the final list.
  registrar->Detach();
  result.schemes = registrar->schemes();
  return result;
}

void ProcessStartup::ReportBrowserProcess(const StartupResult& startup) {
  ProcessReport report{"browser", startup.command_line->GetCommandLineString().ToString(),
                       startup.schemes, ""};
  // A failed write is only logged here, whereas Finish turns it into an exit code.
  if (!AppendProcessReport(report))
    LOG(ERROR) << "could not write the process report record";
}

int ProcessStartup::RunSubProcess(const StartupResult& startup, CefRefPtr<CefApp> app) {
  const std::string& type = startup.process_type;
  if (type == "renderer")
    return RunRenderer(startup, app);
  if (type == "gpu-process")
    return Finish(startup, "", test::kExitGpuProcess);
  if (type == "utility")
    return Finish(startup, "", test::kExitUtility);
  LOG(ERROR) << "unknown process type \"" << type << "\"";
  return Finish(startup, "", test::kExitUnknownProcessType);
}

// The renderer starts its render thread: the application's render-process
// handler hears of it with an (empty) list of extra information.
int ProcessStartup::RunRenderer(const StartupResult& startup, CefRefPtr<CefApp> app) {
  CefRefPtr<CefRenderProcessHandler> handler = app ? app->GetRenderProcessHandler() : nullptr;
  if (handler) {
    handler->OnRenderThreadCreated(ListValueImpl::Create());
    handler->OnWebKitInitialized();
  }
  return Finish(startup, std::string("render_process_handler=") + (handler ? "yes" : "no"),
                test::kExitRenderer);
}

int ProcessStartup::Finish(const StartupResult& startup, const std::string& extra,
                           int exit_code) {
  ProcessReport report{startup.process_type,
                       startup.command_line->GetCommandLineString().ToString(), startup.schemes,
                       extra};
  // A lost report replaces the type's own exit code, so whoever started the process can notice it.
  return AppendProcessReport(report) ? exit_code : test::kExitReportFailed;
}

}  // namespace cef_standin
