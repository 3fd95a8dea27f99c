// The global functions of cef_app.h.
#include <cstring>

#include "include/base/cef_logging.h"
#include "include/cef_app.h"
#include "include/cef_version.h"
#include "libcef_dll/adopt_ref.h"
#include "libcef_dll/standin_abi.h"

namespace cef_wrapper {

// Compares the hash compiled into the wrapper with the one the loaded libcef.dll reports; a null
// hash counts as a mismatch.
bool ApiHashMatches() {
  const char* hash = cef_api_hash(0);
  return hash && std::strcmp(hash, CEF_API_HASH_PLATFORM) == 0;
}

}  // namespace cef_wrapper

int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application, void* windows_sandbox_info) {
  // Checked before any pointer crosses, since struct and vtable layouts must agree on both sides.
  // By CEF convention a result of 0 or more tells the caller to exit, so a mismatch ends the
  // process instead of continuing as the browser.
  if (!cef_wrapper::ApiHashMatches())
    return 0;
  return cef_standin_execute_process(&args, application.get(), windows_sandbox_info);
}

bool CefInitialize(const CefMainArgs& args,
                   const CefSettings& settings,
                   CefRefPtr<CefApp> application,
                   void* windows_sandbox_info) {
  // On a mismatch libcef does not get to read the settings struct.
  if (!cef_wrapper::ApiHashMatches())
    return false;
  return cef_standin_initialize(&args, &settings, application.get(), windows_sandbox_info) != 0;
}

void CefShutdown() {
  cef_standin_shutdown();
}

void CefDoMessageLoopWork() {
  cef_standin_do_message_loop_work();
}

void CefRunMessageLoop() {
  cef_standin_run_message_loop();
}

void CefQuitMessageLoop() {
  cef_standin_quit_message_loop();
}

void CefSetOSModalLoop(bool osModalLoop) {
  cef_standin_set_os_modal_loop(osModalLoop ? 1 : 0);
}

void CefEnableHighDPISupport() {
  cef_standin_enable_highdpi_support();
}
