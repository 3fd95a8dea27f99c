#ifndef MORNIX_SRC_APP_CLIENT_APP_H_
#define MORNIX_SRC_APP_CLIENT_APP_H_

#include "include/cef_browser_process_handler.h"
#include "src/app/client_app_base.h"

// The application object handed to the runtime in every process; in the browser process it is
// also the browser-process handler.
class ClientApp : public ClientAppBase, public CefBrowserProcessHandler {
 public:
  ClientApp() = default;

  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }

  void OnContextInitialized() override;

 private:
  IMPLEMENT_REFCOUNTING(ClientApp);
  DISALLOW_COPY_AND_ASSIGN(ClientApp);
};

#endif  // MORNIX_SRC_APP_CLIENT_APP_H_
