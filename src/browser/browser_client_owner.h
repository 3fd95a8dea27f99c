#ifndef MORNIX_SRC_BROWSER_BROWSER_CLIENT_OWNER_H_
#define MORNIX_SRC_BROWSER_BROWSER_CLIENT_OWNER_H_

#include <string>
#include <vector>

#include "include/cef_browser.h"

// What a BrowserClient reports to the object hosting its browser. Always called on the UI thread.
class BrowserClientOwner {
 public:
  virtual void BrowserCreated(CefRefPtr<CefBrowser> browser) = 0;
  virtual void BrowserClosing(CefRefPtr<CefBrowser> browser) = 0;
  virtual void BrowserClosed(CefRefPtr<CefBrowser> browser) = 0;
  virtual void SetAddress(const std::string& url) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetFullscreen(bool fullscreen) = 0;
  virtual void SetDraggableRegions(const std::vector<CefDraggableRegion>& regions) = 0;
  virtual ~BrowserClientOwner() = default;
};

#endif  // MORNIX_SRC_BROWSER_BROWSER_CLIENT_OWNER_H_
