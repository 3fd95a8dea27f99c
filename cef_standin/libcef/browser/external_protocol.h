// URLs of schemes the runtime cannot load: the request handler's
// OnProtocolExecution decides, and an allowed URL goes to the operating
// system (ShellExecuteW).
#ifndef CEF_STANDIN_LIBCEF_BROWSER_EXTERNAL_PROTOCOL_H_
#define CEF_STANDIN_LIBCEF_BROWSER_EXTERNAL_PROTOCOL_H_
#pragma once

#include <string>

#include "libcef/net/url.h"

namespace cef_standin {

class BrowserHostImpl;

class ExternalProtocol {
 public:
  // UI thread. Asks OnProtocolExecution; true when the URL was handed to
  // the system.
  static bool Execute(BrowserHostImpl* browser, const std::wstring& url);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_EXTERNAL_PROTOCOL_H_
