#ifndef MORNIX_SRC_BROWSER_BROWSER_WINDOW_DELEGATE_H_
#define MORNIX_SRC_BROWSER_BROWSER_WINDOW_DELEGATE_H_

#include <string>
#include <vector>

#include "include/cef_browser.h"

// What a BrowserWindow reports to the frame that hosts it. Always called on the UI thread.
class BrowserWindowDelegate {
 public:
  // The browser exists; called once, before the others.
  virtual void BrowserCreated(CefRefPtr<CefBrowser> browser) = 0;
  // The browser is gone; the delegate deletes the BrowserWindow inside this call.
  virtual void BrowserWindowDestroyed() = 0;
  virtual void SetAddress(const std::string& url) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetFullscreen(bool fullscreen) = 0;
  virtual void SetDraggableRegions(const std::vector<CefDraggableRegion>& regions) = 0;

 protected:
  virtual ~BrowserWindowDelegate() = default;
};

#endif  // MORNIX_SRC_BROWSER_BROWSER_WINDOW_DELEGATE_H_
