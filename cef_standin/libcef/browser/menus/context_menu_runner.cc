/*
 * Takes a context menu from the click to its dismissal. DefaultMenu fills a model from the params,
 * the client's handler may edit it, and then either the client shows it or ShowPopupMenu waits for
 * a choice. ExecuteCommand offers the chosen id to the handler before RunDefaultAction. Nothing is
 * stored between calls: browser and params are handed along, and the handler is looked up again
 * when needed.
 */
#include "libcef/browser/menus/context_menu_runner.h"

#include <atomic>

#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/menus/context_menu_params_impl.h"
#include "libcef/browser/menus/menu_model_impl.h"
#include "libcef/browser/menus/run_context_menu_callback_impl.h"

namespace cef_standin {

namespace {

// Null when the browser has no client or the client has no menu handler; the callers test for it
// and go on with the default behaviour.
CefRefPtr<CefContextMenuHandler> MenuHandler(CefRefPtr<BrowserHostImpl> browser) {
  CefRefPtr<CefClient> client = browser->client();
  return client ? client->GetContextMenuHandler() : nullptr;
}

}  // namespace

// The first matching kind decides the whole menu: an editable field with a selection gets the
// editing commands, not the lone copy item. With no matching flag and both URLs empty the model
// stays empty, which Run takes as nothing to show.
CefRefPtr<MenuModelImpl> ContextMenuRunner::DefaultMenu(CefRefPtr<BrowserHostImpl> browser,
                                                        CefRefPtr<CefContextMenuParams> params) {
  CefRefPtr<MenuModelImpl> model = new MenuModelImpl();
  const int type_flags = params->GetTypeFlags();
  if (type_flags & CM_TYPEFLAG_EDITABLE) {
    const int edit = params->GetEditStateFlags();
    const struct {
      int id;
      const wchar_t* label;
      int needs;  // the edit-state flag that enables it
    } items[] = {
        {MENU_ID_UNDO, L"&Undo", CM_EDITFLAG_CAN_UNDO},
        {MENU_ID_REDO, L"&Redo", CM_EDITFLAG_CAN_REDO},
        {0, nullptr, 0},  // separator
        {MENU_ID_CUT, L"Cu&t", CM_EDITFLAG_CAN_CUT},
        {MENU_ID_COPY, L"&Copy", CM_EDITFLAG_CAN_COPY},
        {MENU_ID_PASTE, L"&Paste", CM_EDITFLAG_CAN_PASTE},
        {MENU_ID_DELETE, L"&Delete", CM_EDITFLAG_CAN_DELETE},
        {0, nullptr, 0},
        {MENU_ID_SELECT_ALL, L"Select &All", CM_EDITFLAG_CAN_SELECT_ALL},
    };
    for (const auto& item : items) {
      if (!item.label) {
        model->AddSeparator();
        continue;
      }
      model->AddItem(item.id, item.label);
      // Unavailable commands stay in the menu but greyed. If the edit state holds only
      // CM_EDITFLAG_CAN_PASTE, just Paste is enabled.
      model->SetEnabled(item.id, (edit & item.needs) != 0);
    }
  } else if (type_flags & CM_TYPEFLAG_SELECTION) {
    model->AddItem(MENU_ID_COPY, L"&Copy");
  } else if (!params->GetPageUrl().empty() || !params->GetFrameUrl().empty()) {
    model->AddItem(MENU_ID_BACK, L"&Back");
    model->SetEnabled(MENU_ID_BACK, browser->CanGoBack());
    model->AddItem(MENU_ID_FORWARD, L"&Forward");
    model->SetEnabled(MENU_ID_FORWARD, browser->CanGoForward());
    model->AddSeparator();
    model->AddItem(MENU_ID_PRINT, L"&Print...");
    model->AddItem(MENU_ID_VIEW_SOURCE, L"View s&ource");
  }
  return model;
}

// The order matters: the client edits the model before the count is tested, so it can empty the
// default menu or fill an empty one.
void ContextMenuRunner::Run(CefRefPtr<BrowserHostImpl> browser, const ContextMenuContent& content) {
  HWND hwnd = browser->window_handle();
  POINT screen_point = {content.x, content.y};
  // The click is relative to the browser window, while TrackPopupMenu expects screen coordinates.
  if (hwnd)
    ClientToScreen(hwnd, &screen_point);
  CefRefPtr<CefContextMenuParams> params = new ContextMenuParamsImpl(content);
  CefRefPtr<MenuModelImpl> model = DefaultMenu(browser, params);
  CefRefPtr<CefContextMenuHandler> handler = MenuHandler(browser);
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  if (handler)
    handler->OnBeforeContextMenu(browser.get(), frame, params, model.get());
  if (model->GetCount() == 0)
    return;  // the client cleared the menu: none is shown
  // Given the browser and params because the client may answer after Run has returned, and
  // ExecuteCommand needs both.
  CefRefPtr<RunContextMenuCallbackImpl> callback = new RunContextMenuCallbackImpl(browser, params);
  if (handler && handler->RunContextMenu(browser.get(), frame, params, model.get(), callback.get()))
    return;  // the client shows its own menu and answers through |callback|
  // The client declined to show the menu, so the result comes from the popup below and no longer
  // from the callback.
  callback->Disarm();
  const int command_id = ShowPopupMenu(browser, model, screen_point);
  // 0 means the popup closed without a choice or there was no window. Dismissed follows in either
  // case, after the command if there was one.
  if (command_id != 0)
    ExecuteCommand(browser, params, command_id, EVENTFLAG_NONE);
  Dismissed(browser);
}

// The params carry only the current URL and the given flags, so the edit state is CM_EDITFLAG_NONE
// and the editing commands start out disabled. Ids are listed whether or not their items are
// enabled or visible.
std::vector<int> ContextMenuRunner::Prepare(CefRefPtr<BrowserHostImpl> browser, int type_flags) {
  CefRefPtr<CefContextMenuParams> params =
      new ContextMenuParamsImpl(browser->CurrentState().url, static_cast<CefContextMenuParams::TypeFlags>(type_flags));
  CefRefPtr<MenuModelImpl> model = DefaultMenu(browser, params);
  if (CefRefPtr<CefContextMenuHandler> handler = MenuHandler(browser))
    handler->OnBeforeContextMenu(browser.get(), browser->GetMainFrame(), params, model.get());
  std::vector<int> command_ids;
  for (int i = 0; i < model->GetCount(); ++i)
    command_ids.push_back(model->GetTypeAt(i) == MENUITEMTYPE_SEPARATOR ? -1 : model->GetCommandIdAt(i));
  return command_ids;
}

// Blocks in the popup's own message loop until the user chooses or dismisses it.
int ContextMenuRunner::ShowPopupMenu(CefRefPtr<BrowserHostImpl> browser,
                                     CefRefPtr<MenuModelImpl> model,
                                     POINT screen_point) {
  HWND hwnd = browser->window_handle();
  if (!hwnd)
    return 0;
  HMENU menu = model->BuildPopupMenu();
  // Windows needs the owner in the foreground, or the popup may stay open when the user clicks
  // outside it.
  SetForegroundWindow(GetAncestor(hwnd, GA_ROOT));
  // TPM_RETURNCMD makes the call return the chosen id instead of a success flag, and TPM_NONOTIFY
  // keeps it from sending menu notifications to the window.
  const int command_id = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                         screen_point.x, screen_point.y, 0, hwnd, nullptr));
  // Also destroys the submenus attached to this menu.
  DestroyMenu(menu);
  return command_id;
}

// A handler that returns true has dealt with the command, and the default action is skipped. It
// sees built-in ids as well as its own, so it can replace Copy or Back.
void ContextMenuRunner::ExecuteCommand(CefRefPtr<BrowserHostImpl> browser,
                                       CefRefPtr<CefContextMenuParams> params,
                                       int command_id,
                                       cef_event_flags_t flags) {
  CefRefPtr<CefContextMenuHandler> handler = MenuHandler(browser);
  if (handler && handler->OnContextMenuCommand(browser.get(), browser->GetMainFrame(), params, command_id, flags))
    return;
  RunDefaultAction(browser, params, command_id);
}

// An id the client added but did not handle falls to the default case and does nothing.
void ContextMenuRunner::RunDefaultAction(CefRefPtr<BrowserHostImpl> browser,
                                         CefRefPtr<CefContextMenuParams> params,
                                         int command_id) {
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  switch (command_id) {
    case MENU_ID_UNDO:
      frame->Undo();
      break;
    case MENU_ID_REDO:
      frame->Redo();
      break;
    case MENU_ID_CUT:
      frame->Cut();
      break;
    case MENU_ID_COPY:
      // What was selected when the menu opened, whatever the focus did since.
      browser->PutOnClipboard(params->GetSelectionText());
      break;
    case MENU_ID_PASTE:
      frame->Paste();
      break;
    case MENU_ID_DELETE:
      frame->Delete();
      break;
    case MENU_ID_SELECT_ALL:
      frame->SelectAll();
      break;
    case MENU_ID_BACK:
      browser->GoBack();
      break;
    case MENU_ID_FORWARD:
      browser->GoForward();
      break;
    // DefaultMenu does not offer reload or stop, but a client can add these ids to the model and
    // leave the action to this switch.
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
