#ifndef MORNIX_SRC_BROWSER_BROWSER_WINDOW_H_
#define MORNIX_SRC_BROWSER_BROWSER_WINDOW_H_

#include <windows.h>

#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_request_context.h"
#include "src/browser/browser_client.h"
#include "src/browser/browser_client_owner.h"
#include "src/browser/browser_window_delegate.h"

// Hosts one windowed browser as a child window of a frame: makes its client, asks the runtime for
// the browser, places and focuses its window, and passes the client's reports on to the frame.
// The frame owns and deletes it.
class BrowserWindow : public BrowserClientOwner {
 public:
  // Any thread (a popup's is made where the runtime asks about the popup).
  BrowserWindow(BrowserWindowDelegate* owner, const std::string& start_url);
  ~BrowserWindow() override;

  // Requests the browser as a child of `parent`; it arrives later through BrowserCreated. False
  // when the runtime refused the request: no browser will come.
  bool CreateBrowser(HWND parent,
                     const RECT& rect,
                     const CefBrowserSettings& settings,
                     CefRefPtr<CefRequestContext> request_context);
  // Makes the popup's window info a child of `temp_window` and hands out this window's client.
  void PreparePopup(HWND temp_window,
                    CefWindowInfo& window_info,
                    CefRefPtr<CefClient>& client,
                    CefBrowserSettings& settings);
  // Moves the popup's browser window into its frame.
  void ShowPopup(HWND parent, int x, int y, size_t width, size_t height);
  void Show();
  // Shrinks the browser window to 0 x 0; it stays visible.
  void Hide();
  void SetBounds(int x, int y, size_t width, size_t height);
  void SetFocus(bool focus);
  HWND GetWindowHandle() const;
  CefRefPtr<CefBrowser> GetBrowser() const { return browser_; }
  bool IsClosing() const { return is_closing_; }

  // BrowserClientOwner
  void BrowserCreated(CefRefPtr<CefBrowser> browser) override;
  void BrowserClosing(CefRefPtr<CefBrowser> browser) override;
  void BrowserClosed(CefRefPtr<CefBrowser> browser) override;
  void SetAddress(const std::string& url) override;
  void SetTitle(const std::string& title) override;
  void SetFullscreen(bool fullscreen) override;
  void SetDraggableRegions(const std::vector<CefDraggableRegion>& regions) override;

 private:
  BrowserWindowDelegate* const owner_;
  CefRefPtr<CefBrowser> browser_;
  CefRefPtr<BrowserClient> client_;
  bool is_closing_;

  BrowserWindow(const BrowserWindow&) = delete;
  BrowserWindow& operator=(const BrowserWindow&) = delete;
};

#endif  // MORNIX_SRC_BROWSER_BROWSER_WINDOW_H_
