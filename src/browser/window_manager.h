#ifndef MORNIX_SRC_BROWSER_WINDOW_MANAGER_H_
#define MORNIX_SRC_BROWSER_WINDOW_MANAGER_H_

#include <set>
#include <string>

#include "include/cef_request_context.h"
#include "src/browser/root_window_delegate.h"
#include "src/browser/root_window_win.h"
#include "src/browser/temp_window_win.h"

// Creates and tracks the root frame windows, gives their browsers one shared request context,
// and ends the main loop when the last of them is gone.
class WindowManager : public RootWindowDelegate {
 public:
  explicit WindowManager(bool quit_on_last_window);
  ~WindowManager() override;

  // UI thread. An empty URL opens the start page.
  CefRefPtr<RootWindowWin> OpenRootWindow(bool with_menu,
                                          bool off_screen,
                                          const CefRect& bounds,
                                          const std::string& url);
  // Any thread: the frame for a popup browser, which fills in the window info and client.
  CefRefPtr<RootWindowWin> OpenPopupRootWindow(bool with_menu,
                                               bool off_screen,
                                               const CefPopupFeatures& features,
                                               CefWindowInfo& window_info,
                                               CefRefPtr<CefClient>& client,
                                               CefBrowserSettings& settings);
  // Any thread; the window is recorded on the UI thread.
  void TrackRootWindow(CefRefPtr<RootWindowWin> root_window);

  // RootWindowDelegate
  CefRefPtr<CefRequestContext> RequestContextFor(RootWindowWin* root_window) override;
  void RootWindowDestroyed(RootWindowWin* root_window) override;

 private:
  const bool quit_on_last_window_;
  std::set<CefRefPtr<RootWindowWin>> root_windows_;
  TempWindowWin temp_window_;
  CefRefPtr<CefRequestContext> shared_request_context_;

  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
};

#endif  // MORNIX_SRC_BROWSER_WINDOW_MANAGER_H_
