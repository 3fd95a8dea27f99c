#include "src/app/client_app_base.h"

void ClientAppBase::OnBeforeCommandLineProcessing(const CefString& /*process_type*/,
                                                  CefRefPtr<CefCommandLine> command_line) {
  // Every process type connects directly; the service is reached without a proxy.
  command_line->AppendSwitch("no-proxy-server");
}

void ClientAppBase::OnRegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar> registrar) {
  // Standard, not local, not display-isolated. A repeated registration is harmless.
  registrar->AddCustomScheme("client", true, false, false);
}
