// A request context handler whose cookie manager keeps its cookies in a
// folder of its own, for tests of what a browser's request context sends.
#ifndef CEF_STANDIN_TESTS_BROWSER_SUPPORT_COOKIE_FOLDER_HANDLER_H_
#define CEF_STANDIN_TESTS_BROWSER_SUPPORT_COOKIE_FOLDER_HANDLER_H_
#pragma once

#include <string>

#include "include/cef_cookie.h"
#include "include/cef_request_context_handler.h"

class CookieFolderHandler : public CefRequestContextHandler {
 public:
  explicit CookieFolderHandler(const std::wstring& folder)
      : manager_(CefCookieManager::CreateManager(folder, true, nullptr)) {}
  CefRefPtr<CefCookieManager> GetCookieManager() override { return manager_; }

 private:
  CefRefPtr<CefCookieManager> manager_;
  IMPLEMENT_REFCOUNTING(CookieFolderHandler);
};

#endif  // CEF_STANDIN_TESTS_BROWSER_SUPPORT_COOKIE_FOLDER_HANDLER_H_
