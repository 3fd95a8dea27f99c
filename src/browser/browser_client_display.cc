// Display updates: address, title and fullscreen go to the owner; the rest stays the runtime's.
#include "src/browser/browser_client.h"

void BrowserClient::OnAddressChange(CefRefPtr<CefBrowser> /*browser*/,
                                    CefRefPtr<CefFrame> frame,
                                    const CefString& url) {
  if (frame && frame->IsMain())
    NotifyAddress(url);
}

void BrowserClient::OnTitleChange(CefRefPtr<CefBrowser> /*browser*/, const CefString& title) {
  NotifyTitle(title);
}

void BrowserClient::OnFullscreenModeChange(CefRefPtr<CefBrowser> /*browser*/, bool fullscreen) {
  NotifyFullscreen(fullscreen);
}
