#include "libcef/browser/external_protocol.h"

#include <windows.h>
#include <shellapi.h>

#include "libcef/browser/browser_host_impl.h"
#include "libcef/records.h"
#include "libcef/utf_conversion.h"

namespace cef_standin {

std::mutex& ExternalProtocol::Mutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<browser_test::ExternalLaunch>& ExternalProtocol::Log() {
  static auto* log = new std::vector<browser_test::ExternalLaunch>();
  return *log;
}

bool ExternalProtocol::IsHandledInternally(const net::Url& url) {
  const std::wstring& scheme = url.scheme();
  if (scheme == L"http" || scheme == L"https" || scheme == L"about" || scheme == L"data")
    return true;
  const std::string name = ToUtf8(scheme);
  for (const test::SchemeRecord& registered : Records::Get().Schemes()) {
    if (registered.process_type.empty() && registered.name == name)
      return true;
  }
  return false;
}

bool ExternalProtocol::Execute(BrowserHostImpl* browser, const std::wstring& url) {
  bool allow = false;
  CefRefPtr<CefClient> client = browser->client();
  CefRefPtr<CefRequestHandler> handler = client ? client->GetRequestHandler() : nullptr;
  if (handler)
    handler->OnProtocolExecution(browser, url, allow);
  if (!allow)
    return false;
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  browser_test::ExternalLaunch launch;
  launch.browser_id = browser->GetIdentifier();
  launch.url = ToUtf8(url);
  launch.shell_result = static_cast<long long>(reinterpret_cast<INT_PTR>(result));
  std::lock_guard<std::mutex> lock(Mutex());
  Log().push_back(launch);
  return true;
}

std::vector<browser_test::ExternalLaunch> ExternalProtocol::Launches() {
  std::lock_guard<std::mutex> lock(Mutex());
  return Log();
}

void ExternalProtocol::ClearLaunches() {
  std::lock_guard<std::mutex> lock(Mutex());
  Log().clear();
}

}  // namespace cef_standin
