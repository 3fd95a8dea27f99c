#include "libcef/browser/external_protocol.h"

#include <windows.h>

#include <shellapi.h>

#include "libcef/browser/browser_host_impl.h"
#include "libcef/runtime_context.h"
#include "libcef/runtime_observer.h"
#include "libcef/utf_conversion.h"

namespace cef_standin {

bool ExternalProtocol::IsHandledInternally(const net::Url& url) {
  const std::wstring& scheme = url.scheme();
  if (scheme == L"http" || scheme == L"https" || scheme == L"about" || scheme == L"data")
    return true;
  const std::string name = ToUtf8(scheme);
  for (const SchemeRegistration& registered : RuntimeContext::Get().BrowserSchemes()) {
    if (registered.name == name)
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
  if (RuntimeObserver* observer = RuntimeObserver::Get())
    observer->OnExternalLaunch(browser->GetIdentifier(), ToUtf8(url),
                               static_cast<long long>(reinterpret_cast<INT_PTR>(result)));
  return true;
}

}  // namespace cef_standin
