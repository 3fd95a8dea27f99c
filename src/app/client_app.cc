#include "src/app/client_app.h"

#include "include/cef_cookie.h"

void ClientApp::OnContextInitialized() {
  // Only the runtime's default schemes keep cookies in the global store.
  CefRefPtr<CefCookieManager> manager = CefCookieManager::GetGlobalManager(nullptr);
  if (manager)
    manager->SetSupportedSchemes(extra_cookie_schemes(), nullptr);
}
