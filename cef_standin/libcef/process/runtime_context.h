// The process-wide state of the runtime: start-up, the browser-process
// context between CefInitialize and CefShutdown, and the UI message loop.
#ifndef CEF_STANDIN_LIBCEF_PROCESS_RUNTIME_CONTEXT_H_
#define CEF_STANDIN_LIBCEF_PROCESS_RUNTIME_CONTEXT_H_
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "include/cef_app.h"
#include "libcef/common/command_line_impl.h"
#include "libcef/cookies/cookie_manager_impl.h"
#include "libcef/cookies/request_context_impl.h"
#include "libcef/engine/engine_process.h"
#include "libcef/process/process_startup.h"
#include "libcef/process/runtime_observer.h"
#include "libcef/threads/ui_thread.h"
#include "libcef/threads/worker_thread.h"

namespace cef_standin {

class RuntimeContext {
 public:
  static RuntimeContext& Get();

  int ExecuteProcess(CefRefPtr<CefApp> app);
  bool Initialize(const cef_settings_t& settings, CefRefPtr<CefApp> app);
  void Shutdown();

  void RunMessageLoop();
  void QuitMessageLoop();
  void DoMessageLoopWork();

  bool initialized();
  // The command line of this process as processed by the application's
  // hook, or the unprocessed one before that; read-only.
  CefRefPtr<CefCommandLine> GlobalCommandLine();
  // Null while not initialised.
  CefRefPtr<RequestContextImpl> GlobalRequestContext();
  // The schemes the application registered in this (the browser) process.
  std::vector<SchemeRegistration> BrowserSchemes();
  // CefSettings.background_color of the last CefInitialize (0: none given).
  cef_color_t BackgroundColor();

 private:
  RuntimeContext() = default;

  engine::EngineOptions EngineOptionsFor(const cef_settings_t& settings);
  bool StartThreads();
  void StopThreads();
  void ScheduleContextInitialized(CefRefPtr<CefApp> app);
  // The browser process's start-up hooks ran: their command line and schemes are the process's.
  void KeepBrowserStartup(const StartupResult& startup);

  std::mutex mutex_;  // guards what other threads read
  bool initialized_ = false;
  CefRefPtr<CommandLineImpl> global_command_line_;
  std::vector<SchemeRegistration> browser_schemes_;
  cef_color_t background_color_ = 0;
  // Browser-process hooks run by CefExecuteProcess, waiting for CefInitialize.
  bool browser_hooks_done_ = false;
  CefRefPtr<CefApp> app_;
  CefRefPtr<RequestContextImpl> global_request_context_;
  std::unique_ptr<UiThread> ui_;
  std::unique_ptr<WorkerThread> io_;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_PROCESS_RUNTIME_CONTEXT_H_
