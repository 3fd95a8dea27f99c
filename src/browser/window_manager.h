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
//
// Frames for popups are prepared on the runtime's IO thread while the set of frames belongs to
// the UI thread. So that the "last frame gone" decision sees a popup from the moment it was
// allowed, the popup door is a process-wide gate: under one lock a popup is either counted as a
// frame on its way to the set, or refused because the program is ending (or no manager exists).
class WindowManager : public RootWindowDelegate {
 public:
  explicit WindowManager(bool quit_on_last_window);
  ~WindowManager() override;

  // UI thread: a main frame. An empty URL opens the start page.
  CefRefPtr<RootWindowWin> OpenRootWindow(const CefRect& bounds, const std::string& url);
  // Any thread: the frame for a popup or developer-tools browser (`kind`) that the runtime is about
  // to create for the browser `opener_browser_id`; it fills in the window info and client. Null when
  // no manager takes popups (none exists, or the last frame is gone and the program is ending):
  // the caller then cancels the popup.
  static CefRefPtr<RootWindowWin> OpenPopupRootWindow(FrameKind kind,
                                                      int opener_browser_id,
                                                      const CefPopupFeatures& features,
                                                      CefWindowInfo& window_info,
                                                      CefRefPtr<CefClient>& client,
                                                      CefBrowserSettings& settings);
  // UI thread: records the frame; a frame already there is not added twice.
  void TrackRootWindow(CefRefPtr<RootWindowWin> root_window);
  // UI thread: the frames tracked now, prepared popup frames included.
  size_t RootWindowCount() const { return root_windows_.size(); }
  // UI thread: brings the developer-tools frame of that browser to the front. False when the
  // browser has none, open or on its way.
  bool FocusDevTools(int browser_id);

  // RootWindowDelegate
  CefRefPtr<CefRequestContext> RequestContextFor(RootWindowWin* root_window) override;
  void RootWindowDestroyed(RootWindowWin* root_window) override;
  void RootWindowHidden(RootWindowWin* root_window) override;

 private:
  // Runs on the UI thread for a popup frame prepared elsewhere; the frame is dropped when the
  // manager went meanwhile.
  static void TrackPreparedRootWindow(CefRefPtr<RootWindowWin> root_window);
  // Drops frames prepared for a browser that will not come: the browser that asked for them has
  // closed, so the runtime never makes it; and when no frame can be seen any more, none waits.
  void ForgetFramesWithoutBrowserToCome();
  // Once a person can see no frame, the rest close: frames hidden while waiting for a browser
  // that may never come, and frames off every screen. The program ends when the person has closed
  // every frame they could see.
  void CloseFramesNobodyCanSee();
  void QuitIfLastFrameGone();
  bool AnyFrameCanBeSeen() const;

  const bool quit_on_last_window_;
  std::set<CefRefPtr<RootWindowWin>> root_windows_;
  TempWindowWin temp_window_;
  CefRefPtr<CefRequestContext> shared_request_context_;
  // Guarded by the gate's lock: popups allowed whose frame has not reached the set yet, and
  // whether popups are taken at all.
  int frames_on_their_way_;
  bool accepting_popups_;

  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
};

#endif  // MORNIX_SRC_BROWSER_WINDOW_MANAGER_H_
