// URLs of schemes the runtime cannot load: the request handler's
// OnProtocolExecution decides, and an allowed URL goes to the operating
// system (ShellExecuteW). Every hand-over is recorded for tests.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_EXTERNAL_PROTOCOL_H_
#define CEF_STANDIN_LIBCEF_BROWSER_EXTERNAL_PROTOCOL_H_
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "libcef/net/url.h"

namespace cef_standin {

class BrowserHostImpl;

class ExternalProtocol {
 public:
  // True for schemes loaded by the runtime itself (http, https, about,
  // data) and custom schemes registered by the application.
  static bool IsHandledInternally(const net::Url& url);

  // UI thread. Asks OnProtocolExecution; true when the URL was handed to
  // the system.
  static bool Execute(BrowserHostImpl* browser, const std::wstring& url);

  static std::vector<browser_test::ExternalLaunch> Launches();
  static void ClearLaunches();

 private:
  static std::mutex& Mutex();
  static std::vector<browser_test::ExternalLaunch>& Log();
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_EXTERNAL_PROTOCOL_H_
