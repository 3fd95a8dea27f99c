// Started by the runtime tests as a child process.
//   standin_probe --type=<type> ...   a CEF sub-process: exits with CefExecuteProcess's code
//   standin_probe                     the browser process: CefExecuteProcess gives -1, exit 0
//   standin_probe --probe=api-hash    exit 100 plus 1 if CreateCommandLine gave an object,
//                                     2 if CefExecuteProcess gave non-zero, 4 if CefInitialize
//                                     succeeded (107 with a matching libcef.dll, 100 without)
//   standin_probe --probe=log         logs before and after CefInitialize with logging
//                                     disabled, then fails a CHECK
#include <windows.h>

#include <cwchar>

#include "include/base/cef_logging.h"
#include "include/cef_app.h"
#include "include/cef_command_line.h"

namespace {

class ProbeApp : public CefApp, public CefRenderProcessHandler {
 public:
  void OnBeforeCommandLineProcessing(const CefString& process_type, CefRefPtr<CefCommandLine> command_line) override {
    command_line->AppendSwitch("no-proxy-server");
  }
  void OnRegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar> registrar) override {
    registrar->AddCustomScheme("client", true, false, false);
  }
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }

 private:
  IMPLEMENT_REFCOUNTING(ProbeApp);
};

bool HasArgument(const wchar_t* argument) {
  return std::wcsstr(GetCommandLineW(), argument) != nullptr;
}

CefSettings QuietSettings() {
  CefSettings settings;
  settings.log_severity = LOGSEVERITY_DISABLE;
  return settings;
}

int ProbeApiHash(const CefMainArgs& args, CefRefPtr<ProbeApp> app) {
  int result = 100;
  if (CefCommandLine::CreateCommandLine())
    result += 1;
  if (CefExecuteProcess(args, app, nullptr) != 0)
    result += 2;
  if (CefInitialize(args, QuietSettings(), app, nullptr)) {
    result += 4;
    CefShutdown();
  }
  return result;
}

int ProbeLog(const CefMainArgs& args, CefRefPtr<ProbeApp> app) {
  LOG(ERROR) << "visible-before-init";
  if (CefExecuteProcess(args, app, nullptr) >= 0 || !CefInitialize(args, QuietSettings(), app, nullptr))
    return 1;
  LOG(ERROR) << "hidden-while-disabled";
  CHECK(false) << "fatal-still-written";
  return 2;
}

}  // namespace

int main() {
  CefMainArgs args(GetModuleHandleW(nullptr));
  CefRefPtr<ProbeApp> app = new ProbeApp();
  if (HasArgument(L"--probe=api-hash"))
    return ProbeApiHash(args, app);
  if (HasArgument(L"--probe=log"))
    return ProbeLog(args, app);
  int exit_code = CefExecuteProcess(args, app, nullptr);
  return exit_code >= 0 ? exit_code : 0;
}
