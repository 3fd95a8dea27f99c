// A plain alert('...') or alert("...") given to ExecuteJavaScript shows
// CEF's default JavaScript dialog (unless the client's JS dialog handler
// shows its own) without going through the page: the engine's own dialogs
// are not wired to the runtime yet. Every other script runs in the page.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_PAGE_SCRIPTS_H_
#define CEF_STANDIN_LIBCEF_BROWSER_PAGE_SCRIPTS_H_
#pragma once

#include <string>

#include "include/cef_base.h"

namespace cef_standin {

class BrowserHostImpl;

class PageScripts {
 public:
  static bool IsPlainAlert(const std::wstring& script) {
    std::wstring text;
    return ParseAlert(script, &text);
  }
  // UI thread.
  static void Run(CefRefPtr<BrowserHostImpl> browser, const std::wstring& script);
  // The text of an alert call, unescaped; false when |script| is not one.
  static bool ParseAlert(const std::wstring& script, std::wstring* text);

 private:
  static void ShowAlert(CefRefPtr<BrowserHostImpl> browser, const std::wstring& text);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_PAGE_SCRIPTS_H_
