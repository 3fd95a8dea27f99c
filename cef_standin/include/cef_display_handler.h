/*
 * Tells a client about changes that a browser window would show around the page, such as the
 * address, title, icons, status text and tooltips. The methods returning void merely notify; the
 * two returning bool let the client take over the display, and their default of false keeps CEF's
 * own behaviour.
 */
#ifndef CEF_INCLUDE_CEF_DISPLAY_HANDLER_H_
#define CEF_INCLUDE_CEF_DISPLAY_HANDLER_H_
#pragma once

#include <vector>

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"

/*--cef(source=client)--*/
class CefDisplayHandler : public virtual CefBase {
 public:
  // Comes with a frame, unlike the title, so an address bar should check that it is the main
  // frame.
  virtual void OnAddressChange(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, const CefString& url) {}

  virtual void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) {}

  virtual void OnFaviconURLChange(CefRefPtr<CefBrowser> browser, const std::vector<CefString>& icon_urls) {}

  virtual void OnFullscreenModeChange(CefRefPtr<CefBrowser> browser, bool fullscreen) {}

  // Return true to show the tooltip yourself.
  virtual bool OnTooltip(CefRefPtr<CefBrowser> browser, CefString& text) { return false; }

  virtual void OnStatusMessage(CefRefPtr<CefBrowser> browser, const CefString& value) {}

  // Return true to stop the message from being written to the console.
  virtual bool OnConsoleMessage(CefRefPtr<CefBrowser> browser,
                                const CefString& message,
                                const CefString& source,
                                int line) {
    return false;
  }
};

#endif  // CEF_INCLUDE_CEF_DISPLAY_HANDLER_H_
