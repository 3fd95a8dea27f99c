/*
 * Builds the page's context menu, lets the client's handler change or replace it, and otherwise
 * shows it as a native popup. A click goes through Run: default model, OnBeforeContextMenu,
 * RunContextMenu, then the popup, the chosen command and the dismissal notice. Prepare stops after
 * the client's changes and returns the resulting entries without showing anything. The handler is
 * fetched from the browser's client again at each stage that runs as its own method.
 */
#include "libcef/browser/context_menu_runner.h"

#include <atomic>

#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/context_menu_params_impl.h"
#include "libcef/browser/menu_model_impl.h"
#include "libcef/browser/run_context_menu_callback_impl.h"

namespace cef_standin {

namespace {

// Null when the browser has no client or the client has no menu handler, so callers test the
// result before using it.
CefRefPtr<CefContextMenuHandler> MenuHandler(CefRefPtr<BrowserHostImpl> browser) {
  CefRefPtr<CefClient> client = browser->client();
  return client ? client->GetContextMenuHandler() : nullptr;
}

}  // namespace

// Back and Forward get their enabled state from the browser's history at this moment; a new model
// is built for each menu, so client changes do not carry over to the next one.
CefRefPtr<MenuModelImpl> ContextMenuRunner::PageMenu(CefRefPtr<BrowserHostImpl> browser) {
  CefRefPtr<MenuModelImpl> model = new MenuModelImpl();
  model->AddItem(MENU_ID_BACK, L"&Back");
  model->SetEnabled(MENU_ID_BACK, browser->CanGoBack());
  model->AddItem(MENU_ID_FORWARD, L"&Forward");
  model->SetEnabled(MENU_ID_FORWARD, browser->CanGoForward());
  model->AddSeparator();
  model->AddItem(MENU_ID_PRINT, L"&Print...");
  model->AddItem(MENU_ID_VIEW_SOURCE, L"View s&ource");
  return model;
}

void ContextMenuRunner::Run(CefRefPtr<BrowserHostImpl> browser, POINT screen_point) {
  HWND hwnd = browser->window_handle();
  // The client is told window coordinates while the popup needs screen ones, so both points are
  // kept. With the client area's corner at (100, 50), a click at screen (130, 90) is reported as
  // (30, 40). Without a window the screen point is passed on unchanged.
  POINT client_point = screen_point;
  if (hwnd)
    ScreenToClient(hwnd, &client_point);
  CefRefPtr<CefContextMenuParams> params =
      new ContextMenuParamsImpl(client_point.x, client_point.y, CefString(browser->Info().url).ToWString());
  CefRefPtr<MenuModelImpl> model = PageMenu(browser);
  CefRefPtr<CefContextMenuHandler> handler = MenuHandler(browser);
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  if (handler)
    handler->OnBeforeContextMenu(browser.get(), frame, params, model.get());
  if (model->GetCount() == 0)
    return;  // the client cleared the menu: none is shown
  CefRefPtr<RunContextMenuCallbackImpl> callback = new RunContextMenuCallbackImpl(browser, params);
  if (handler && handler->RunContextMenu(browser.get(), frame, params, model.get(), callback.get()))
    return;  // the client shows its own menu and answers through |callback|
  // The handler declined, or there is none, so the runtime answers this menu itself; the callback,
  // which the client may have kept, is disarmed before the popup opens.
  callback->Disarm();
  const int command_id = ShowPopupMenu(browser, model, screen_point);
  // Zero means that nothing was chosen or that there was no window to show the menu in; no command
  // runs, but the handler still hears of the dismissal.
  if (command_id != 0)
    ExecuteCommand(browser, params, command_id, EVENTFLAG_NONE);
  Dismissed(browser);
}

// Takes the model through the same client hook as Run, at point (0, 0) and with the caller's type
// flags. Separators become -1, so an untouched menu gives back, forward, -1, print, view source.
std::vector<int> ContextMenuRunner::Prepare(CefRefPtr<BrowserHostImpl> browser, int type_flags) {
  CefRefPtr<CefContextMenuParams> params = new ContextMenuParamsImpl(
      0, 0, CefString(browser->Info().url).ToWString(), static_cast<CefContextMenuParams::TypeFlags>(type_flags));
  CefRefPtr<MenuModelImpl> model = PageMenu(browser);
  if (CefRefPtr<CefContextMenuHandler> handler = MenuHandler(browser))
    handler->OnBeforeContextMenu(browser.get(), browser->GetMainFrame(), params, model.get());
  std::vector<int> command_ids;
  for (int i = 0; i < model->GetCount(); ++i)
    command_ids.push_back(model->GetTypeAt(i) == MENUITEMTYPE_SEPARATOR ? -1 : model->GetCommandIdAt(i));
  return command_ids;
}

int ContextMenuRunner::ShowPopupMenu(CefRefPtr<BrowserHostImpl> browser,
                                     CefRefPtr<MenuModelImpl> model,
                                     POINT screen_point) {
  HWND hwnd = browser->window_handle();
  if (!hwnd)
    return 0;
  HMENU menu = model->BuildPopupMenu();
  // Windows closes a popup on a click elsewhere only if its owner is in the foreground; otherwise
  // the menu can stay open.
  SetForegroundWindow(GetAncestor(hwnd, GA_ROOT));
  // TPM_RETURNCMD makes the call block until the menu closes and return the chosen id, and
  // TPM_NONOTIFY keeps menu messages from |hwnd|. The id is therefore handled once, by the caller.
  const int command_id = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                         screen_point.x, screen_point.y, 0, hwnd, nullptr));
  DestroyMenu(menu);
  return command_id;
}

void ContextMenuRunner::ExecuteCommand(CefRefPtr<BrowserHostImpl> browser,
                                       CefRefPtr<CefContextMenuParams> params,
                                       int command_id,
                                       cef_event_flags_t flags) {
  CefRefPtr<CefContextMenuHandler> handler = MenuHandler(browser);
  // The client comes first, for built-in ids too: returning true suppresses the default action.
  if (handler && handler->OnContextMenuCommand(browser.get(), browser->GetMainFrame(), params, command_id, flags))
    return;
  RunDefaultAction(browser, command_id);
}

void ContextMenuRunner::RunDefaultAction(CefRefPtr<BrowserHostImpl> browser, int command_id) {
  switch (command_id) {
    case MENU_ID_BACK:
      browser->GoBack();
      break;
    case MENU_ID_FORWARD:
      browser->GoForward();
      break;
    case MENU_ID_RELOAD:
      browser->Reload();
      break;
    case MENU_ID_RELOAD_NOCACHE:
      browser->ReloadIgnoreCache();
      break;
    case MENU_ID_STOPLOAD:
      browser->StopLoad();
      break;
    default:
      break;  // print and view source have nothing to show in the stand-in
  }
}

void ContextMenuRunner::Dismissed(CefRefPtr<BrowserHostImpl> browser) {
  if (CefRefPtr<CefContextMenuHandler> handler = MenuHandler(browser))
    handler->OnContextMenuDismissed(browser.get(), browser->GetMainFrame());
}

}  // namespace cef_standin
