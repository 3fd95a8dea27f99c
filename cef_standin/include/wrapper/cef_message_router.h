// The query router: pages call window.cefQuery() and the browser process
// answers through handlers. Both sides live in the wrapper library, as in CEF;
// a page has the query function only where the application made the
// renderer side.
#ifndef CEF_INCLUDE_WRAPPER_CEF_MESSAGE_ROUTER_H_
#define CEF_INCLUDE_WRAPPER_CEF_MESSAGE_ROUTER_H_
#pragma once

#include "include/base/cef_ref_counted.h"
#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_process_message.h"
#include "include/wrapper/cef_helpers.h"

// Names of the page-side functions; the process messages are named after
// them with "Msg" appended.
struct CefMessageRouterConfig {
  CefMessageRouterConfig();

  CefString js_query_function;   // "cefQuery"
  CefString js_cancel_function;  // "cefQueryCancel"
};

// Create and use on the UI thread.
class CefMessageRouterBrowserSide
    : public base::RefCountedThreadSafe<CefMessageRouterBrowserSide, CefDeleteOnUIThread> {
 public:
  // Answers one query. Persistent queries may answer Success() many times.
  class Callback : public virtual CefBase {
   public:
    virtual void Success(const CefString& response) = 0;
    virtual void Failure(int error_code, const CefString& error_message) = 0;
  };

  class Handler {
   public:
    typedef CefMessageRouterBrowserSide::Callback Callback;

    // Return true to take the query (and answer it through |callback|).
    virtual bool OnQuery(CefRefPtr<CefBrowser> browser,
                         CefRefPtr<CefFrame> frame,
                         int64 query_id,
                         const CefString& request,
                         bool persistent,
                         CefRefPtr<Callback> callback) {
      return false;
    }

    virtual void OnQueryCanceled(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int64 query_id) {}

    virtual ~Handler() {}
  };

  static CefRefPtr<CefMessageRouterBrowserSide> Create(const CefMessageRouterConfig& config);

  // Handlers are asked in order; |first| puts this one before the others.
  // Returns false when the handler is already registered.
  virtual bool AddHandler(Handler* handler, bool first) = 0;

  // Cancels the handler's pending queries; false when it was not registered.
  virtual bool RemoveHandler(Handler* handler) = 0;

  // Null |browser| or |handler| means all.
  virtual void CancelPending(CefRefPtr<CefBrowser> browser, Handler* handler) = 0;
  virtual int GetPendingCount(CefRefPtr<CefBrowser> browser, Handler* handler) = 0;

  // Call from the client's handlers of the same names.
  virtual void OnBeforeClose(CefRefPtr<CefBrowser> browser) = 0;
  virtual void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser) = 0;
  virtual void OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) = 0;
  virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                        CefProcessId source_process,
                                        CefRefPtr<CefProcessMessage> message) = 0;

 protected:
  friend struct CefDeleteOnThread<TID_UI>;
  friend class base::RefCountedThreadSafe<CefMessageRouterBrowserSide, CefDeleteOnUIThread>;

  virtual ~CefMessageRouterBrowserSide() {}
};

// Renderer side. An application whose pages may query makes one in its
// render-process handler; pages get the config's two functions only while one
// exists. This runtime's pages have no renderer process of the application's
// own: one made in the browser process counts for every page set up while it
// lives, and the runtime itself carries each answer to the page's callbacks.
class CefMessageRouterRendererSide : public base::RefCountedThreadSafe<CefMessageRouterRendererSide> {
 public:
  static CefRefPtr<CefMessageRouterRendererSide> Create(const CefMessageRouterConfig& config);

  // Call from the render-process handler's method of the same name: true for
  // the router's own answers.
  virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                        CefProcessId source_process,
                                        CefRefPtr<CefProcessMessage> message) = 0;

 protected:
  friend class base::RefCountedThreadSafe<CefMessageRouterRendererSide>;

  virtual ~CefMessageRouterRendererSide() {}
};

#endif  // CEF_INCLUDE_WRAPPER_CEF_MESSAGE_ROUTER_H_
