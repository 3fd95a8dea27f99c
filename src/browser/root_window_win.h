#ifndef MORNIX_SRC_BROWSER_ROOT_WINDOW_WIN_H_
#define MORNIX_SRC_BROWSER_ROOT_WINDOW_WIN_H_

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "src/browser/browser_window.h"
#include "src/browser/browser_window_delegate.h"
#include "src/browser/frame_kind.h"
#include "src/browser/root_window_delegate.h"

enum class ShowMode { Normal, Maximized };

// The top-level frame window hosting one browser. Counted, and always destroyed on the UI thread.
// Closing takes two steps: the first WM_CLOSE asks the page, the second (once the runtime agreed)
// destroys the window; the manager hears of it once both window and browser are gone.
class RootWindowWin : public virtual CefBase, public BrowserWindowDelegate {
 public:
  RootWindowWin();

  // The main frame of a page at `url`, with the menu bar. Any thread; the native window is made on
  // the UI thread.
  void InitForUrl(RootWindowDelegate* delegate,
                  const CefRect& bounds,
                  const CefBrowserSettings& settings,
                  const std::string& url);
  // The frame of a popup or developer-tools browser (`kind`) the runtime is about to create: fills
  // in its window info and client. Any thread; the native window waits for the browser.
  void InitForPopup(RootWindowDelegate* delegate,
                    FrameKind kind,
                    int opener_browser_id,
                    const CefPopupFeatures& features,
                    CefWindowInfo& window_info,
                    CefRefPtr<CefClient>& client,
                    CefBrowserSettings& settings);
  void Show(ShowMode mode);
  // Destroys the native window at once.
  void Close();
  CefRefPtr<CefBrowser> GetBrowser() const;
  HWND GetWindowHandle() const { return hwnd_; }
  FrameKind Kind() const { return kind_; }
  // The runtime makes this frame's browser (a popup's or developer tools'), not the frame itself.
  bool IsPopup() const { return kind_ != FrameKind::kMain; }
  bool HasMenu() const { return kind_ != FrameKind::kDevTools; }
  // The browser that asked for this popup or developer-tools frame; 0 for other frames.
  int OpenerBrowserId() const { return opener_browser_id_; }
  // A popup frame whose browser the runtime has not made yet (it has no window until then).
  bool IsWaitingForBrowser() const;
  // Its window is shown where a person can see it: on a screen, or minimised to the taskbar.
  bool CanBeSeen() const;
  // Nobody can see the frame any more, so nobody would close it: it closes itself (a frame still
  // waiting for its browser without it, which may never come).
  void CloseUnseen();

  // CefBase: the last release deletes the frame on the UI thread.
  void AddRef() const override;
  bool Release() const override;
  bool HasOneRef() const override;

  // BrowserWindowDelegate
  void BrowserCreated(CefRefPtr<CefBrowser> browser) override;
  void BrowserWindowDestroyed() override;
  void SetAddress(const std::string& url) override;
  void SetTitle(const std::string& title) override;
  void SetFullscreen(bool fullscreen) override;
  void SetDraggableRegions(const std::vector<CefDraggableRegion>& regions) override;

 private:
  class DeleteOnUiThreadTask;
  ~RootWindowWin() override;

  void CreateNativeWindow(const CefBrowserSettings& settings);
  static void RegisterRootClass(HINSTANCE instance, const std::wstring& class_name);
  static LRESULT CALLBACK RootWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  // Answers a message the frame handles; false leaves it to DefWindowProcW.
  bool HandleMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

  void Layout(bool minimized);
  void NotifyMoveOrResizeStarted();
  bool RequestClose();
  void OnMenuLoop(bool entering);
  void OnNcDestroy();

  // Menu commands; false when the command is not the frame's.
  bool OnCommand(UINT id);
  static INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

  // Draggable regions: the frame answers HTCAPTION, windows inside it HTTRANSPARENT, in the region.
  LRESULT OnNcHitTest(WPARAM wparam, LPARAM lparam);
  void UpdateDraggableRegion(const std::vector<CefDraggableRegion>& regions);
  static BOOL CALLBACK InstallDragFilter(HWND hwnd, LPARAM region);
  static BOOL CALLBACK RemoveDragFilter(HWND hwnd, LPARAM unused);
  static LRESULT CALLBACK DraggableChildProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  mutable std::atomic<int32_t> ref_count_;
  RootWindowDelegate* delegate_;
  FrameKind kind_;
  int opener_browser_id_;
  RECT start_rect_;
  std::unique_ptr<BrowserWindow> browser_window_;
  HWND hwnd_;
  HRGN draggable_region_;
  bool window_destroying_;  // WM_DESTROY came: the window is on its way out
  bool window_destroyed_;
  bool browser_destroyed_;
  bool browser_requested_;   // The runtime accepted the request for this frame's browser.
  bool close_when_created_;  // Closed by the person before the browser came.
  bool closing_unseen_;      // Closed because nobody could see it.
  bool in_menu_loop_;

  RootWindowWin(const RootWindowWin&) = delete;
  RootWindowWin& operator=(const RootWindowWin&) = delete;
};

#endif  // MORNIX_SRC_BROWSER_ROOT_WINDOW_WIN_H_
