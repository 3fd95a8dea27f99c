/*
 * Hooks a client overrides to follow a render process: its start-up, the browsers that come and go
 * in it, its navigations and the messages sent to it. Every method has a default body, so a client
 * overrides only what it needs. The defaults supply no load handler, let navigations proceed and
 * leave messages unhandled.
 */
#ifndef CEF_INCLUDE_CEF_RENDER_PROCESS_HANDLER_H_
#define CEF_INCLUDE_CEF_RENDER_PROCESS_HANDLER_H_
#pragma once

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_load_handler.h"
#include "include/cef_process_message.h"
#include "include/cef_request.h"
#include "include/cef_values.h"

// Render-process callbacks (the JavaScript and DOM ones are not part of
// the stand-in).
/*--cef(source=client)--*/
class CefRenderProcessHandler : public virtual CefBase {
 public:
  typedef cef_navigation_type_t NavigationType;

  virtual void OnRenderThreadCreated(CefRefPtr<CefListValue> extra_info) {}

  virtual void OnWebKitInitialized() {}

  virtual void OnBrowserCreated(CefRefPtr<CefBrowser> browser) {}

  // Last chance to let go of a browser reference kept since OnBrowserCreated; the browser must not
  // be used afterwards.
  virtual void OnBrowserDestroyed(CefRefPtr<CefBrowser> browser) {}

  virtual CefRefPtr<CefLoadHandler> GetLoadHandler() { return nullptr; }

  virtual bool OnBeforeNavigation(CefRefPtr<CefBrowser> browser,
                                  CefRefPtr<CefFrame> frame,
                                  CefRefPtr<CefRequest> request,
                                  NavigationType navigation_type,
                                  bool is_redirect) {
    // False lets the navigation go on; true cancels it.
    return false;
  }

  virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                        CefProcessId source_process,
                                        CefRefPtr<CefProcessMessage> message) {
    // False reports the message as not handled; an override returns true for the names it
    // recognises.
    return false;
  }
};

#endif  // CEF_INCLUDE_CEF_RENDER_PROCESS_HANDLER_H_
