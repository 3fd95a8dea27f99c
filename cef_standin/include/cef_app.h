#ifndef CEF_INCLUDE_CEF_APP_H_
#define CEF_INCLUDE_CEF_APP_H_
#pragma once

#include "include/cef_base.h"
#include "include/cef_browser_process_handler.h"
#include "include/cef_command_line.h"
#include "include/cef_render_process_handler.h"
#include "include/cef_resource_bundle_handler.h"
#include "include/cef_scheme.h"

class CefApp;

// Call first in every process. Runs a sub-process (given by the "type"
// switch of the process command line) and returns its exit code (0 or
// more); returns -1 in the browser process, which goes on with
// CefInitialize(). Returns 0 when libcef.dll has another API version.
int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application, void* windows_sandbox_info);

// Initialises CEF in the browser process; the calling thread becomes the UI
// thread. Returns false when the settings are unusable, CEF is already
// initialised or libcef.dll has another API version.
bool CefInitialize(const CefMainArgs& args,
                   const CefSettings& settings,
                   CefRefPtr<CefApp> application,
                   void* windows_sandbox_info);

// Shuts CEF down; call on the UI thread after every browser has closed.
void CefShutdown();

// Does the pending work of the message loop and returns.
void CefDoMessageLoopWork();

// Runs the message loop (with CEF's tasks) until CefQuitMessageLoop().
void CefRunMessageLoop();

void CefQuitMessageLoop();

// Tell CEF that a modal loop of the system (a menu, a dialog) runs.
void CefSetOSModalLoop(bool osModalLoop);

// Makes the process aware of the screen's DPI. Call first of all.
void CefEnableHighDPISupport();

// Application callbacks, given to CEF in every process.
/*--cef(source=client,no_debugct_check)--*/
class CefApp : public virtual CefBase {
 public:
  // Before the command line of the process is used. |process_type| is empty
  // in the browser process. Switches may be added; the line is read-only
  // afterwards.
  virtual void OnBeforeCommandLineProcessing(const CefString& process_type, CefRefPtr<CefCommandLine> command_line) {}

  // Registers custom schemes; called in every process.
  virtual void OnRegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar> registrar) {}

  virtual CefRefPtr<CefResourceBundleHandler> GetResourceBundleHandler() { return nullptr; }

  virtual CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() { return nullptr; }

  virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() { return nullptr; }
};

#endif  // CEF_INCLUDE_CEF_APP_H_
