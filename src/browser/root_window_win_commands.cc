// The frame's menu commands and its about box.
#include "resource.h"
#include "src/browser/root_window_win.h"

bool RootWindowWin::OnCommand(UINT id) {
  switch (id) {
    case IDM_REFRESH: {
      CefRefPtr<CefBrowser> browser = GetBrowser();
      if (browser)
        browser->ReloadIgnoreCache();
      return true;
    }
    case IDM_ABOUT:
      // Modal to this frame only; a failure to show it is of no consequence.
      DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ABOUTBOX), hwnd_, AboutDialogProc, 0);
      return true;
    default:
      return false;
  }
}

INT_PTR CALLBACK RootWindowWin::AboutDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM /*lparam*/) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wparam));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
