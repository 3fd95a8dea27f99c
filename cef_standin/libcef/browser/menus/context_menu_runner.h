// One context menu of a browser: builds CEF's default menu for what was
// clicked (an editable field: the editing commands; else a selection: copy;
// else the page's: back, forward, print, view source), lets the client change it (OnBeforeContextMenu) and show it
// (RunContextMenu), else shows it as a real popup menu, and carries out the
// chosen command: the client's OnContextMenuCommand first, else the
// runtime's own action. UI thread.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_MENUS_CONTEXT_MENU_RUNNER_H_
#define CEF_STANDIN_LIBCEF_BROWSER_MENUS_CONTEXT_MENU_RUNNER_H_
#pragma once

#include <windows.h>

#include <vector>

#include "include/cef_context_menu_handler.h"
#include "libcef/browser/menus/context_menu_params_impl.h"

namespace cef_standin {

class BrowserHostImpl;
class MenuModelImpl;

class ContextMenuRunner {
 public:
  // |content|: what the page reported under the pointer; the menu opens there.
  static void Run(CefRefPtr<BrowserHostImpl> browser, const ContextMenuContent& content);
  // The menu a click whose context has |type_flags| would open, after the
  // client's OnBeforeContextMenu, as command ids (-1 for a separator);
  // nothing is shown (for the test interface).
  static std::vector<int> Prepare(CefRefPtr<BrowserHostImpl> browser, int type_flags);

  // The chosen command (from the popup menu or the client's callback).
  static void ExecuteCommand(CefRefPtr<BrowserHostImpl> browser,
                             CefRefPtr<CefContextMenuParams> params,
                             int command_id,
                             cef_event_flags_t flags);
  static void Dismissed(CefRefPtr<BrowserHostImpl> browser);

 private:
  static CefRefPtr<MenuModelImpl> DefaultMenu(CefRefPtr<BrowserHostImpl> browser,
                                              CefRefPtr<CefContextMenuParams> params);
  static void RunDefaultAction(CefRefPtr<BrowserHostImpl> browser,
                               CefRefPtr<CefContextMenuParams> params,
                               int command_id);
  static int ShowPopupMenu(CefRefPtr<BrowserHostImpl> browser, CefRefPtr<MenuModelImpl> model, POINT screen_point);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_MENUS_CONTEXT_MENU_RUNNER_H_
