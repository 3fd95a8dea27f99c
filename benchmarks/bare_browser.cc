// The floor for figures with a page: the least a program can do on this runtime. One maximised
// frame with one browser filling it at the URL given on the command line; no menu, handlers or
// shell logic. Closing the frame closes the browser, and the program ends with it.
// Usage: bare_browser.exe URL
#include <windows.h>

#include <string>

#include "benchmarks/bare_client.h"
#include "include/cef_browser.h"

namespace {

const wchar_t kFrameClass[] = L"BareBrowserFrame";

// Lives from the frame's creation to the end of the message loop (UI thread only).
CefRefPtr<BareClient> g_client;

HWND BrowserWindowOf(HWND frame) {
  CefRefPtr<CefBrowser> browser = g_client ? g_client->browser() : nullptr;
  return browser ? browser->GetHost()->GetWindowHandle() : GetWindow(frame, GW_CHILD);
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      if (HWND child = BrowserWindowOf(hwnd))
        SetWindowPos(child, nullptr, 0, 0, LOWORD(lparam), HIWORD(lparam), SWP_NOZORDER | SWP_NOMOVE);
      return 0;
    case WM_CLOSE:
      // The browser closes first; the runtime closes this frame again once it may go.
      if (g_client && g_client->browser()) {
        g_client->browser()->GetHost()->CloseBrowser(false);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

HWND ShowFrame(HINSTANCE instance) {
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = FrameProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = kFrameClass;
  RegisterClassExW(&window_class);
  HWND frame = CreateWindowExW(0, kFrameClass, L"bare browser", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  ShowWindow(frame, SW_SHOWMAXIMIZED);
  UpdateWindow(frame);
  return frame;
}

}  // namespace

int APIENTRY wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  CefMainArgs main_args(instance);
  const int exit_code = CefExecuteProcess(main_args, nullptr, nullptr);
  if (exit_code >= 0)
    return exit_code;

  std::wstring url = command_line ? command_line : L"";
  url.erase(0, url.find_first_not_of(L" \""));
  url.erase(url.find_last_not_of(L" \"") + 1);
  if (url.empty())
    url = L"about:blank";

  CefSettings settings;
  settings.no_sandbox = true;
  if (!CefInitialize(main_args, settings, nullptr, nullptr))
    return 1;
  g_client = new BareClient(true);
  HWND frame = ShowFrame(instance);
  RECT client_rect;
  GetClientRect(frame, &client_rect);
  CefWindowInfo window_info;
  window_info.SetAsChild(frame, client_rect);
  CefBrowserHost::CreateBrowser(window_info, g_client.get(), url, CefBrowserSettings(), nullptr);
  CefRunMessageLoop();
  g_client = nullptr;
  CefShutdown();
  return 0;
}
