#include "src/browser/window_manager.h"

#include <mutex>
#include <vector>

#include "include/wrapper/cef_helpers.h"
#include "src/browser/app_context.h"
#include "src/browser/shared_context_handler.h"
#include "src/browser/ui_message_loop.h"

namespace {

// The popup gate: the manager that takes popups, guarded with its on-the-way count and flag.
std::mutex g_gate_lock;
WindowManager* g_manager = nullptr;

}  // namespace

WindowManager::WindowManager(bool quit_on_last_window)
    : quit_on_last_window_(quit_on_last_window), frames_on_their_way_(0), accepting_popups_(true) {
  std::lock_guard<std::mutex> lock(g_gate_lock);
  g_manager = this;
}

// The gate closes first, so no other thread is inside this manager when its members go; then
// members go in reverse order: the shared context, the hidden window, the frames.
WindowManager::~WindowManager() {
  std::lock_guard<std::mutex> lock(g_gate_lock);
  if (g_manager == this)
    g_manager = nullptr;
}

CefRefPtr<RootWindowWin> WindowManager::OpenRootWindow(const CefRect& bounds, const std::string& url) {
  {
    std::lock_guard<std::mutex> lock(g_gate_lock);
    accepting_popups_ = true;  // A new frame: the program goes on.
  }
  CefBrowserSettings settings;
  CefRefPtr<RootWindowWin> root_window(new RootWindowWin());
  root_window->InitForUrl(this, bounds, settings, url.empty() ? AppContext::Get()->StartUrl() : url);
  TrackRootWindow(root_window);
  return root_window;
}

CefRefPtr<RootWindowWin> WindowManager::OpenPopupRootWindow(FrameKind kind,
                                                            int opener_browser_id,
                                                            const CefPopupFeatures& features,
                                                            CefWindowInfo& window_info,
                                                            CefRefPtr<CefClient>& client,
                                                            CefBrowserSettings& settings) {
  CefRefPtr<RootWindowWin> root_window;
  {
    // Held while the frame is prepared: the manager (and its hidden window) cannot go meanwhile.
    std::lock_guard<std::mutex> lock(g_gate_lock);
    if (!g_manager || !g_manager->accepting_popups_)
      return nullptr;
    root_window = new RootWindowWin();
    root_window->InitForPopup(g_manager, kind, opener_browser_id, features, window_info, client, settings);
    ++g_manager->frames_on_their_way_;
  }
  if (UiMessageLoop::Get()->CurrentlyOnUiThreadOrPost(&WindowManager::TrackPreparedRootWindow, root_window))
    TrackPreparedRootWindow(root_window);
  return root_window;
}

void WindowManager::TrackPreparedRootWindow(CefRefPtr<RootWindowWin> root_window) {
  WindowManager* manager = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_gate_lock);
    manager = g_manager;
    if (manager)
      --manager->frames_on_their_way_;
  }
  if (!manager)
    return;  // Shut down meanwhile: the frame goes with this task's reference.
  manager->TrackRootWindow(root_window);
  manager->ForgetFramesWithoutBrowserToCome();
  manager->CloseFramesNobodyCanSee();
  manager->QuitIfLastFrameGone();
}

// The set of frames is the UI thread's alone: no lock guards it.
void WindowManager::TrackRootWindow(CefRefPtr<RootWindowWin> root_window) {
  CEF_REQUIRE_UI_THREAD();
  root_windows_.insert(root_window);
}

bool WindowManager::FocusDevTools(int browser_id) {
  CEF_REQUIRE_UI_THREAD();
  for (const CefRefPtr<RootWindowWin>& root_window : root_windows_) {
    if (root_window->Kind() != FrameKind::kDevTools || root_window->OpenerBrowserId() != browser_id)
      continue;
    if (HWND hwnd = root_window->GetWindowHandle()) {
      SetForegroundWindow(hwnd);
      BringWindowToTop(hwnd);
    }
    return true;
  }
  return false;
}

CefRefPtr<CefRequestContext> WindowManager::RequestContextFor(RootWindowWin* /*root_window*/) {
  if (!shared_request_context_) {
    shared_request_context_ =
        CefRequestContext::CreateContext(CefRequestContext::GetGlobalContext(), new SharedContextHandler());
  }
  return shared_request_context_;
}

void WindowManager::RootWindowDestroyed(RootWindowWin* root_window) {
  CEF_REQUIRE_UI_THREAD();
  root_windows_.erase(CefRefPtr<RootWindowWin>(root_window));
  ForgetFramesWithoutBrowserToCome();
  CloseFramesNobodyCanSee();
  QuitIfLastFrameGone();
}

void WindowManager::RootWindowHidden(RootWindowWin* /*root_window*/) {
  CEF_REQUIRE_UI_THREAD();
  ForgetFramesWithoutBrowserToCome();
  CloseFramesNobodyCanSee();
}

bool WindowManager::AnyFrameCanBeSeen() const {
  for (const CefRefPtr<RootWindowWin>& root_window : root_windows_) {
    if (root_window->CanBeSeen())
      return true;
  }
  return false;
}

void WindowManager::ForgetFramesWithoutBrowserToCome() {
  std::set<int> open_browsers;
  for (const CefRefPtr<RootWindowWin>& root_window : root_windows_) {
    if (CefRefPtr<CefBrowser> browser = root_window->GetBrowser())
      open_browsers.insert(browser->GetIdentifier());
  }
  const bool any_frame_seen = AnyFrameCanBeSeen();
  std::vector<CefRefPtr<RootWindowWin>> forgotten;
  for (const CefRefPtr<RootWindowWin>& root_window : root_windows_) {
    if (root_window->IsWaitingForBrowser() &&
        (!any_frame_seen || open_browsers.count(root_window->OpenerBrowserId()) == 0))
      forgotten.push_back(root_window);
  }
  for (const CefRefPtr<RootWindowWin>& root_window : forgotten)
    root_windows_.erase(root_window);
  // The frames go with `forgotten`: they have no window, and their clients report to nobody.
}

void WindowManager::CloseFramesNobodyCanSee() {
  if (AnyFrameCanBeSeen())
    return;
  // Each close may come back here through RootWindowDestroyed: work on a copy that holds them.
  const std::vector<CefRefPtr<RootWindowWin>> unseen(root_windows_.begin(), root_windows_.end());
  for (const CefRefPtr<RootWindowWin>& root_window : unseen)
    root_window->CloseUnseen();
}

void WindowManager::QuitIfLastFrameGone() {
  if (!quit_on_last_window_ || !root_windows_.empty())
    return;
  {
    std::lock_guard<std::mutex> lock(g_gate_lock);
    if (frames_on_their_way_ > 0)
      return;  // An allowed popup's frame is still to be tracked; its arrival decides.
    if (!accepting_popups_)
      return;  // Told already (the last frames went inside one another's report).
    accepting_popups_ = false;
  }
  UiMessageLoop::Get()->Quit();
}
