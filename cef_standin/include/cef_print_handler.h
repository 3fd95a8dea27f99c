#ifndef CEF_INCLUDE_CEF_PRINT_HANDLER_H_
#define CEF_INCLUDE_CEF_PRINT_HANDLER_H_
#pragma once

#include "include/cef_base.h"
#include "include/cef_browser.h"

// Printing on Linux; never called on Windows.
/*--cef(source=client)--*/
class CefPrintHandler : public virtual CefBase {
 public:
  virtual void OnPrintStart(CefRefPtr<CefBrowser> browser) {}
  virtual void OnPrintReset() {}
};

#endif  // CEF_INCLUDE_CEF_PRINT_HANDLER_H_
