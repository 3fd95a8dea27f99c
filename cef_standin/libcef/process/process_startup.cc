/*
 * Runs the start-up steps that browser and sub-processes share, then a sub-process's job.
 * RunApplicationHooks gathers the process type, the frozen command line and the schemes in a
 * StartupResult, which the caller passes to ReportBrowserProcess or RunSubProcess. Each job ends
 * in Finish, which reports the run to the observer, if there is one, and settles the exit code.
 */
#include "libcef/process/process_startup.h"

#include "include/base/cef_logging.h"
#include "libcef/common/values_impl.h"
#include "libcef/process/scheme_registrar_impl.h"

namespace cef_standin {

StartupResult ProcessStartup::RunApplicationHooks(CefRefPtr<CefApp> app, CefRefPtr<CommandLineImpl> command_line) {
  StartupResult result;
  // Read before the application's hook, so a hook that changes the "type" switch does not change
  // which job this process runs.
  result.process_type = command_line->GetSwitchValue("type").ToString();
  result.command_line = command_line;
  if (app)
    app->OnBeforeCommandLineProcessing(result.process_type, command_line.get());
  // Frozen between the hook and the observer's call, so the observer is told the final command
  // line. This happens without an application too.
  command_line->SetReadOnly();
  if (RuntimeObserver* observer = RuntimeObserver::Get())
    observer->OnCommandLineProcessed(result.process_type, command_line->GetCommandLineString().ToString());

  CefRefPtr<SchemeRegistrarImpl> registrar = new SchemeRegistrarImpl(result.process_type);
  if (app)
    app->OnRegisterCustomSchemes(registrar.get());
  registrar->Detach();
  result.schemes = registrar->schemes();
  return result;
}

void ProcessStartup::ReportBrowserProcess(const StartupResult& startup) {
  RuntimeObserver* observer = RuntimeObserver::Get();
  // A record that could not be kept is only logged here; in a sub-process, Finish turns it into
  // the exit code.
  if (observer && !observer->OnProcessRun(ProcessRun{"browser", startup.command_line->GetCommandLineString().ToString(),
                                                     startup.schemes, ""}))
    LOG(ERROR) << "could not write the process report record";
}

int ProcessStartup::RunSubProcess(const StartupResult& startup, CefRefPtr<CefApp> app) {
  const std::string& type = startup.process_type;
  if (type == "renderer")
    return RunRenderer(startup, app);
  if (type == "gpu-process")
    return Finish(startup, "", kExitGpuProcess);
  if (type == "utility")
    return Finish(startup, "", kExitUtility);
  // An unknown type is still reported through Finish, under its own exit code.
  LOG(ERROR) << "unknown process type \"" << type << "\"";
  return Finish(startup, "", kExitUnknownProcessType);
}

// The renderer starts its render thread: the application's render-process
// handler hears of it with an (empty) list of extra information.
int ProcessStartup::RunRenderer(const StartupResult& startup, CefRefPtr<CefApp> app) {
  CefRefPtr<CefRenderProcessHandler> handler = app ? app->GetRenderProcessHandler() : nullptr;
  if (handler) {
    handler->OnRenderThreadCreated(ListValueImpl::Create());
    handler->OnWebKitInitialized();
  }
  // The extra text records whether the application supplied a handler; by now both of its
  // callbacks have returned.
  return Finish(startup, std::string("render_process_handler=") + (handler ? "yes" : "no"), kExitRenderer);
}

int ProcessStartup::Finish(const StartupResult& startup, const std::string& extra, int exit_code) {
  RuntimeObserver* observer = RuntimeObserver::Get();
  const ProcessRun run{startup.process_type, startup.command_line->GetCommandLineString().ToString(), startup.schemes,
                       extra};
  // The condition is the whole "no observer, or it kept the run". A GPU process thus returns 22
  // without an observer, and 28 when the observer returns false.
  return !observer || observer->OnProcessRun(run) ? exit_code : kExitRunNotKept;
}

}  // namespace cef_standin
