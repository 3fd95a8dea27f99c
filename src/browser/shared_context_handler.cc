/*
 * Holds one cookie store, made at construction and handed out on each request, and overrides the
 * plug-in policy for a single MIME type.
 */
#include "src/browser/shared_context_handler.h"

SharedContextHandler::SharedContextHandler()
    : cookie_manager_(CefCookieManager::CreateManager("cookie", true, nullptr)) {}

CefRefPtr<CefCookieManager> SharedContextHandler::GetCookieManager() {
  return cookie_manager_;
}

bool SharedContextHandler::OnBeforePluginLoad(const CefString& mime_type,
                                              const CefString& /*plugin_url*/,
                                              const CefString& /*top_origin_url*/,
                                              CefRefPtr<CefWebPluginInfo> /*plugin_info*/,
                                              PluginPolicy* plugin_policy) {
  // An already allowed plug-in needs no override; false leaves the policy as it came, while true
  // reports that it was changed here.
  if (*plugin_policy == PLUGIN_POLICY_ALLOW)
    return false;
  if (mime_type != CefString("application/pdf"))  // Exact, case-sensitive.
    return false;
  *plugin_policy = PLUGIN_POLICY_ALLOW;
  return true;
}
