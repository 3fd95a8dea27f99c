// Context menu and keys: a trimmed page menu with a refresh entry, F5 and F11.
#include <windows.h>

#include "include/wrapper/cef_helpers.h"
#include "src/browser/app_context.h"
#include "src/browser/browser_client.h"
#include "src/browser/window_manager.h"

namespace {

const char kRefreshLabel[] = "刷新";

}  // namespace

void BrowserClient::OnBeforeContextMenu(CefRefPtr<CefBrowser> /*browser*/,
                                        CefRefPtr<CefFrame> /*frame*/,
                                        CefRefPtr<CefContextMenuParams> params,
                                        CefRefPtr<CefMenuModel> model) {
  if ((params->GetTypeFlags() & (CM_TYPEFLAG_PAGE | CM_TYPEFLAG_FRAME)) == 0)
    return;
  model->Remove(MENU_ID_PRINT);
  model->Remove(MENU_ID_VIEW_SOURCE);
  model->AddItem(MENU_ID_RELOAD_NOCACHE, kRefreshLabel);  // The runtime carries out the reload.
}

bool BrowserClient::OnPreKeyEvent(CefRefPtr<CefBrowser> browser,
                                  const CefKeyEvent& event,
                                  CefEventHandle /*os_event*/,
                                  bool* /*is_keyboard_shortcut*/) {
  CEF_REQUIRE_UI_THREAD();  // F11 reads the manager's frames and opens one at once.
  if (event.type != KEYEVENT_RAWKEYDOWN)
    return false;
  switch (event.windows_key_code) {  // Modifiers are not looked at.
    case VK_F5:
      browser->ReloadIgnoreCache();
      return true;
    case VK_F11:
      ShowDevTools(browser);
      return true;
    default:
      return false;
  }
}

void BrowserClient::ShowDevTools(CefRefPtr<CefBrowser> browser) {
  AppContext* context = AppContext::Get();
  WindowManager* manager = context ? context->GetWindowManager() : nullptr;
  if (manager && manager->FocusDevTools(browser->GetIdentifier()))
    return;  // One set of tools per browser: the runtime would make no second.
  CefWindowInfo window_info;
  window_info.SetAsPopup(browser->GetHost()->GetWindowHandle(), "DevTools");
  window_info.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE;
  window_info.x = window_info.y = window_info.width = window_info.height = CW_USEDEFAULT;
  CefRefPtr<CefClient> client;
  CefBrowserSettings settings;
  // Turns the window info into a child of the hidden window and names the new frame's client.
  if (OpenPopupWindow(browser, FrameKind::kDevTools, CefPopupFeatures(), window_info, client, settings))
    browser->GetHost()->ShowDevTools(window_info, client, settings, CefPoint(0, 0));
}
