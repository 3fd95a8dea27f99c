// Entry of client.exe: the browser process and, started again by the runtime with a
// process-type switch, every sub-process.
#include <windows.h>

#include <memory>

#include "include/cef_app.h"
#include "include/cef_command_line.h"
#include "include/cef_sandbox_win.h"
#include "src/app/client_app.h"
#include "src/browser/app_context_impl.h"
#include "src/browser/cef_ui_message_loop.h"
#include "src/browser/window_manager.h"

namespace {

// Exit code of a browser process whose runtime could not be initialised.
constexpr int kInitializeFailedExitCode = 1;

CefRefPtr<CefCommandLine> CreateProcessCommandLine() {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  if (command_line) {
    const wchar_t* text = GetCommandLineW();
    command_line->InitFromString(text ? CefString(text) : CefString());
  }
  return command_line;
}

// Runs the browser process from context creation to shutdown; returns its exit code.
int RunBrowserProcess(const CefMainArgs& main_args,
                      CefRefPtr<CefCommandLine> command_line,
                      CefRefPtr<ClientApp> app,
                      void* sandbox_info) {
  auto context = std::make_unique<AppContextImpl>(command_line, /*quit_on_last_window=*/true);
  CefSettings settings;
  context->FillSettings(settings);
  auto message_loop = std::make_unique<CefUiMessageLoop>();

  if (!context->Initialize(main_args, settings, app.get(), sandbox_info)) {
    message_loop.reset();
    context.reset();
    return kInitializeFailedExitCode;
  }

  // An empty rectangle and URL: the default frame, maximised, at the start page.
  context->GetWindowManager()->OpenRootWindow(CefRect(), std::string());
  const int exit_code = message_loop->Run();

  context->Shutdown();
  message_loop.reset();
  context.reset();
  return exit_code;  // The settings free their strings when they go out of scope.
}

}  // namespace

int APIENTRY wWinMain(HINSTANCE instance,
                      HINSTANCE /*previous_instance*/,
                      LPWSTR /*command_line*/,
                      int /*show_command*/) {
  CefEnableHighDPISupport();
  CefMainArgs main_args(instance);
  void* sandbox_info = cef_sandbox_info_create();
  CefRefPtr<CefCommandLine> command_line = CreateProcessCommandLine();
  CefRefPtr<ClientApp> app(new ClientApp);

  int exit_code = CefExecuteProcess(main_args, app.get(), sandbox_info);
  if (exit_code < 0)
    exit_code = RunBrowserProcess(main_args, command_line, app, sandbox_info);

  app = nullptr;
  command_line = nullptr;
  cef_sandbox_info_destroy(sandbox_info);
  return exit_code;
}
