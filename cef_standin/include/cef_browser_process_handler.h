#ifndef CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_
#define CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_
#pragma once

#include "include/cef_base.h"
#include "include/cef_command_line.h"
#include "include/cef_print_handler.h"
#include "include/cef_values.h"

// Browser-process callbacks.
/*--cef(source=client)--*/
class CefBrowserProcessHandler : public virtual CefBase {
 public:
  // UI thread, once the context exists (from the message loop).
  virtual void OnContextInitialized() {}

  // Before a child process starts; may add switches to its command line.
  virtual void OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> command_line) {}

  // IO thread; |extra_info| reaches the render process's handler.
  virtual void OnRenderProcessThreadCreated(CefRefPtr<CefListValue> extra_info) {}

  virtual CefRefPtr<CefPrintHandler> GetPrintHandler() { return nullptr; }
};

#endif  // CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_
