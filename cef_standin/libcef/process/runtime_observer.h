// What the runtime tells whoever watches it, and the few answers it takes
// from there. The shipped runtime has no observer: every report goes
// nowhere and every answer is the default. The test build of the runtime
// (libcef/testing/) installs one as it loads, so that tests watch the same
// runtime code the program runs with. Reports come on the thread that made
// them.
#ifndef CEF_STANDIN_LIBCEF_PROCESS_RUNTIME_OBSERVER_H_
#define CEF_STANDIN_LIBCEF_PROCESS_RUNTIME_OBSERVER_H_
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "include/cef_process_message.h"
#include "include/internal/cef_types_wrappers.h"

namespace cef_standin {

class BrowserHostImpl;

struct SchemeRegistration {
  std::string process_type;  // empty for the browser process
  std::string name;
  bool is_standard = false;
  bool is_local = false;
  bool is_display_isolated = false;
};

struct SentRequest {
  int browser_id = 0;
  std::string url;
  std::string method;
  std::vector<std::pair<std::string, std::string> > headers;
};

// What a process did before it ended (sub-processes) or went on (the browser process).
struct ProcessRun {
  std::string process_type;  // "browser" for the browser process
  std::string command_line;  // UTF-8
  std::vector<SchemeRegistration> schemes;
  std::string extra;  // per-type detail, may be empty
};

class RuntimeObserver {
 public:
  // Null unless the test build installed one.
  static RuntimeObserver* Get();
  // Once, as the runtime's module loads (before any thread of the runtime runs).
  static void Install(RuntimeObserver* observer);

  virtual void OnInitialize(const CefSettings& settings) {}
  virtual void OnCommandLineProcessed(const std::string& process_type, const std::string& command_line) {}
  virtual void OnSchemeRegistered(const SchemeRegistration& scheme) {}
  virtual void OnSupportedSchemes(const std::vector<std::string>& schemes) {}
  virtual void OnCookieManagerCreated(const std::string& given_path,
                                      const std::string& resolved_path,
                                      bool persist_session_cookies) {}
  virtual void OnOSModalLoop(bool os_modal_loop) {}
  // The class names of the process's top-level windows as CefShutdown begins.
  virtual void OnShutdown(const std::vector<std::string>& window_classes) {}
  // UI thread, just before the client's life-span callback of that name.
  virtual void OnLifeSpanCallback(const char* callback, int browser_id) {}
  virtual void OnRequestSent(const SentRequest& request) {}
  virtual void OnExternalLaunch(int browser_id, const std::string& url, long long shell_result) {}
  // False when the run could not be kept (a sub-process then ends with its own exit code).
  virtual bool OnProcessRun(const ProcessRun& run) { return true; }

  // Another engine program than the runtime's own; empty: the runtime's.
  virtual std::string EngineExecutable() { return std::string(); }
  // The DevToolsActivePort file of an engine already running, used instead of starting one;
  // empty: the runtime starts its own.
  virtual std::wstring SharedEngineEndpointFile() { return std::wstring(); }
  // How long a reply of the engine may take before it fails; 0: the runtime's own deadline.
  virtual unsigned EngineReplyDeadlineMs() { return 0; }
  // The loopback port an engine's launcher is about to be told to connect back to (before the
  // launcher runs).
  virtual void OnEngineLaunch(unsigned short launcher_port) {}
  // A file the runtime appends its timeline to (timeline.h); empty: no timeline.
  virtual std::wstring TimelineFile() { return std::wstring(); }
  // True: CefInitialize fails as if the runtime could not start.
  virtual bool ShouldFailInitialize() { return false; }
  // Milliseconds between a request to create a browser and its creation.
  virtual int BrowserCreationDelayMs() { return 0; }
  // True: the steps of a browser's close wait (DoClose after the engine's answer, OnBeforeClose
  // posted after the window is gone), an order tests may choose; false: as the real runtime.
  virtual bool CloseStepsDeferred() { return false; }
  // True: the browser creation just requested (a popup of |opener_id|, else 0) fails after it
  // was accepted.
  virtual bool TakeBrowserCreationFailure(int opener_id) { return false; }
  // A message a browser sent to its renderer (the page's script side plays it).
  virtual void OnProcessMessageSent(int browser_id, CefRefPtr<CefProcessMessage> message) {}
  // A script the application ran in a browser's page (CefFrame::ExecuteJavaScript).
  virtual void OnScriptExecuted(int browser_id, const std::wstring& script) {}
  // A WM_COPYDATA sent to |browser|'s window |hwnd| by |sender|: the message's result.
  virtual LRESULT OnCopyData(BrowserHostImpl* browser, HWND hwnd, HWND sender, const COPYDATASTRUCT& data) { return 0; }

  virtual ~RuntimeObserver() = default;  // installed for the life of the module, never deleted
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_PROCESS_RUNTIME_OBSERVER_H_
