#ifndef MORNIX_SRC_APP_CLIENT_APP_BASE_H_
#define MORNIX_SRC_APP_CLIENT_APP_BASE_H_

#include <vector>

#include "include/cef_app.h"

// The part of the application object that every process shares: the command-line switch
// and the custom scheme must be known alike in the browser process and its sub-processes.
class ClientAppBase : public CefApp {
 public:
  ClientAppBase() = default;

  void OnBeforeCommandLineProcessing(const CefString& process_type, CefRefPtr<CefCommandLine> command_line) override;
  void OnRegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar> registrar) override;

 protected:
  // Schemes that keep cookies besides the runtime's defaults. Nothing adds to it.
  const std::vector<CefString>& extra_cookie_schemes() const { return extra_cookie_schemes_; }

 private:
  std::vector<CefString> extra_cookie_schemes_;

  DISALLOW_COPY_AND_ASSIGN(ClientAppBase);
};

#endif  // MORNIX_SRC_APP_CLIENT_APP_BASE_H_
