/*
 * Puts a URL to the client's request handler and, if allowed, opens it through the Windows shell,
 * then tells the runtime observer the outcome.
 */
#include "libcef/browser/external_protocol.h"

#include <windows.h>

#include <shellapi.h>

#include "libcef/browser/browser_host_impl.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/process/runtime_observer.h"

namespace cef_standin {

bool ExternalProtocol::Execute(BrowserHostImpl* browser, const std::wstring& url) {
  // Refusal is the default: without a client or a request handler, or when the handler leaves the
  // flag alone, nothing is launched.
  bool allow = false;
  CefRefPtr<CefClient> client = browser->client();
  CefRefPtr<CefRequestHandler> handler = client ? client->GetRequestHandler() : nullptr;
  if (handler)
    handler->OnProtocolExecution(browser, url, allow);
  if (!allow)
    return false;
  // ShellExecuteW reports success as a value above 32. The value goes only to the observer; the
  // return value below says that the URL was handed over, not that a program started.
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  if (RuntimeObserver* observer = RuntimeObserver::Get())
    observer->OnExternalLaunch(browser->GetIdentifier(), ToUtf8(url),
                               static_cast<long long>(reinterpret_cast<INT_PTR>(result)));
  return true;
}

}  // namespace cef_standin
