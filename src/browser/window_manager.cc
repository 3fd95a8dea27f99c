#include "src/browser/window_manager.h"

#include "src/browser/app_context.h"
#include "src/browser/shared_context_handler.h"
#include "src/browser/ui_message_loop.h"

WindowManager::WindowManager(bool quit_on_last_window) : quit_on_last_window_(quit_on_last_window) {}

// Members go in reverse order: the shared context, then the hidden window, then the frames.
WindowManager::~WindowManager() = default;

CefRefPtr<RootWindowWin> WindowManager::OpenRootWindow(bool with_menu,
                                                       bool off_screen,
                                                       const CefRect& bounds,
                                                       const std::string& url) {
  CefBrowserSettings settings;
  CefRefPtr<RootWindowWin> root_window(new RootWindowWin());
  root_window->InitForUrl(this, with_menu, off_screen, bounds, settings,
                          url.empty() ? AppContext::Get()->StartUrl() : url);
  TrackRootWindow(root_window);
  return root_window;
}

CefRefPtr<RootWindowWin> WindowManager::OpenPopupRootWindow(bool with_menu,
                                                            bool off_screen,
                                                            const CefPopupFeatures& features,
                                                            CefWindowInfo& window_info,
                                                            CefRefPtr<CefClient>& client,
                                                            CefBrowserSettings& settings) {
  CefRefPtr<RootWindowWin> root_window(new RootWindowWin());
  root_window->InitForPopup(this, with_menu, off_screen, features, window_info, client, settings);
  TrackRootWindow(root_window);
  return root_window;
}

void WindowManager::TrackRootWindow(CefRefPtr<RootWindowWin> root_window) {
  if (!UiMessageLoop::Get()->CurrentlyOnUiThreadOrPost(&WindowManager::TrackRootWindow, base::Unretained(this),
                                                       root_window))
    return;
  root_windows_.insert(root_window);
}

CefRefPtr<CefRequestContext> WindowManager::RequestContextFor(RootWindowWin* /*root_window*/) {
  if (!shared_request_context_) {
    shared_request_context_ =
        CefRequestContext::CreateContext(CefRequestContext::GetGlobalContext(), new SharedContextHandler());
  }
  return shared_request_context_;
}

void WindowManager::RootWindowDestroyed(RootWindowWin* root_window) {
  root_windows_.erase(CefRefPtr<RootWindowWin>(root_window));
  if (quit_on_last_window_ && root_windows_.empty())
    UiMessageLoop::Get()->Quit();
}
