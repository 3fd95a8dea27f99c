// Life span and popups: every popup opens in a frame window of its own.
#include <windows.h>

#include "include/base/cef_bind.h"
#include "include/wrapper/cef_helpers.h"
#include "src/browser/browser_client.h"
#include "src/browser/ui_message_loop.h"
#include "src/browser/window_manager.h"

namespace {

// Closes a browser by destroying its own window: the runtime then reports OnBeforeClose. Unlike
// CloseBrowser, this sends nothing to the window it sits in.
void DestroyBrowserWindow(CefRefPtr<CefBrowser> browser) {
  if (HWND hwnd = browser->GetHost()->GetWindowHandle())
    DestroyWindow(hwnd);
}

}  // namespace

bool BrowserClient::OpenPopupWindow(CefRefPtr<CefBrowser> browser,
                                    FrameKind kind,
                                    const CefPopupFeatures& features,
                                    CefWindowInfo& window_info,
                                    CefRefPtr<CefClient>& client,
                                    CefBrowserSettings& settings) {
  // The manager keeps its own reference to the new frame. Without a manager taking popups (the
  // program is ending) there is no frame to give the popup.
  return WindowManager::OpenPopupRootWindow(kind, browser ? browser->GetIdentifier() : 0, features, window_info, client,
                                            settings) != nullptr;
}

bool BrowserClient::OnBeforePopup(CefRefPtr<CefBrowser> browser,
                                  CefRefPtr<CefFrame> /*frame*/,
                                  const CefString& /*target_url*/,
                                  const CefString& /*target_frame_name*/,
                                  CefLifeSpanHandler::WindowOpenDisposition /*target_disposition*/,
                                  bool /*user_gesture*/,
                                  const CefPopupFeatures& popup_features,
                                  CefWindowInfo& window_info,
                                  CefRefPtr<CefClient>& client,
                                  CefBrowserSettings& settings,
                                  bool* /*no_javascript_access*/) {
  return !OpenPopupWindow(browser, FrameKind::kPopup, popup_features, window_info, client, settings);
}

// The browser count and the router are this thread's alone: no lock guards them.
void BrowserClient::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  CEF_REQUIRE_UI_THREAD();
  ++browser_count_;
  SetUpMessageRouter();
  if (!owner_) {
    // The frame prepared for this browser gave up waiting before it came: nobody would show or
    // close it. Its window is still parked in the hidden window, which a CloseBrowser would ask to
    // close; it goes with its own window instead, once the runtime has finished making it.
    UiMessageLoop::Get()->PostCallback(base::Bind(&DestroyBrowserWindow, browser));
    return;
  }
  NotifyBrowserCreated(browser);
  NotifyFullscreen(false);
}

bool BrowserClient::DoClose(CefRefPtr<CefBrowser> browser) {
  CEF_REQUIRE_UI_THREAD();
  NotifyBrowserClosing(browser);
  return false;  // The runtime goes on and sends WM_CLOSE to the frame.
}

void BrowserClient::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  CEF_REQUIRE_UI_THREAD();
  if (--browser_count_ == 0)
    TearDownMessageRouter();
  NotifyBrowserClosed(browser);
}
