// What the runtime understands of scripts run in a page: alert('...') and
// alert("...") show CEF's default JavaScript dialog (unless the client's
// JS dialog handler shows its own); other scripts are kept and ignored.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_PAGE_SCRIPTS_H_
#define CEF_STANDIN_LIBCEF_BROWSER_PAGE_SCRIPTS_H_
#pragma once

#include <string>

#include "include/cef_base.h"

namespace cef_standin {

class BrowserHostImpl;

class PageScripts {
 public:
  // UI thread.
  static void Run(CefRefPtr<BrowserHostImpl> browser, const std::wstring& script);
  // The text of an alert call, unescaped; false when |script| is not one.
  static bool ParseAlert(const std::wstring& script, std::wstring* text);

 private:
  static void ShowAlert(CefRefPtr<BrowserHostImpl> browser, const std::wstring& text);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_PAGE_SCRIPTS_H_
