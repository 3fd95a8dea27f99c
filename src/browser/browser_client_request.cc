// Request policy: only the two registered external schemes are handed to the system.
#include "src/browser/browser_client.h"

namespace {

const wchar_t* const kAllowedExternalSchemes[] = {L"tencent://", L"qmxprint://"};

bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void BrowserClient::OnProtocolExecution(CefRefPtr<CefBrowser> /*browser*/,
                                        const CefString& url,
                                        bool& allow_os_execution) {
  const std::wstring text = url.ToWString();
  for (const wchar_t* prefix : kAllowedExternalSchemes) {
    if (StartsWith(text, prefix))
      allow_os_execution = true;
  }
}
