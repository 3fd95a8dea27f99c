/*
 * Callbacks by which a client watches and steers what a browser loads. For a resource,
 * OnBeforeResourceLoad can alter or hold the request, GetResourceHandler can take over the answer,
 * OnResourceResponse sees the response, GetResourceResponseFilter can rewrite the body and
 * OnResourceLoadComplete ends the sequence. Where a callback object is passed, the decision may be
 * given through it later. Some methods run on the UI thread and others on the IO thread, so state
 * shared between the two groups needs synchronisation.
 */
#ifndef CEF_INCLUDE_CEF_REQUEST_HANDLER_H_
#define CEF_INCLUDE_CEF_REQUEST_HANDLER_H_
#pragma once

#include "include/cef_auth_callback.h"
#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_request.h"
#include "include/cef_resource_handler.h"
#include "include/cef_response.h"
#include "include/cef_response_filter.h"
#include "include/cef_ssl_info.h"

// Continues or cancels a request that was answered asynchronously.
/*--cef(source=library)--*/
class CefRequestCallback : public virtual CefBase {
 public:
  // Passing false ends the request just as Cancel does.
  virtual void Continue(bool allow) = 0;
  virtual void Cancel() = 0;
};

/*--cef(source=client)--*/
class CefRequestHandler : public virtual CefBase {
 public:
  // Has three outcomes where a bool has two: cancel, continue now, or continue once the callback
  // has been answered.
  typedef cef_return_value_t ReturnValue;
  typedef cef_termination_status_t TerminationStatus;
  typedef cef_urlrequest_status_t URLRequestStatus;
  typedef cef_window_open_disposition_t WindowOpenDisposition;

  // UI thread. Return true to cancel the navigation.
  virtual bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                              CefRefPtr<CefFrame> frame,
                              CefRefPtr<CefRequest> request,
                              bool is_redirect) {
    // False lets the navigation proceed. The request is there to be inspected, not modified, at
    // this point.
    return false;
  }

  // UI thread. Return true to cancel a navigation meant for another tab.
  virtual bool OnOpenURLFromTab(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                const CefString& target_url,
                                WindowOpenDisposition target_disposition,
                                bool user_gesture) {
    // False lets the navigation proceed in the top-level frame of the browser it came from, not in
    // a new tab.
    return false;
  }

  // IO thread.
  virtual ReturnValue OnBeforeResourceLoad(CefRefPtr<CefBrowser> browser,
                                           CefRefPtr<CefFrame> frame,
                                           CefRefPtr<CefRequest> request,
                                           CefRefPtr<CefRequestCallback> callback) {
    // Continues at once, so the default has no use for the callback. An override that needs time
    // returns RV_CONTINUE_ASYNC and keeps the callback; the request then waits until Continue or
    // Cancel is called on it.
    return RV_CONTINUE;
  }

  // IO thread.
  virtual CefRefPtr<CefResourceHandler> GetResourceHandler(CefRefPtr<CefBrowser> browser,
                                                           CefRefPtr<CefFrame> frame,
                                                           CefRefPtr<CefRequest> request) {
    // Null lets the request load in the usual way; a returned handler supplies the response
    // instead.
    return nullptr;
  }

  // IO thread.
  virtual void OnResourceRedirect(CefRefPtr<CefBrowser> browser,
                                  CefRefPtr<CefFrame> frame,
                                  CefRefPtr<CefRequest> request,
                                  CefString& new_url) {}

  // IO thread.
  virtual bool OnResourceResponse(CefRefPtr<CefBrowser> browser,
                                  CefRefPtr<CefFrame> frame,
                                  CefRefPtr<CefRequest> request,
                                  CefRefPtr<CefResponse> response) {
    // False accepts the response as it stands. An override that wants a redirect or a retry
    // changes the request first, for example its URL or headers, and then returns true.
    return false;
  }

  // IO thread.
  virtual CefRefPtr<CefResponseFilter> GetResourceResponseFilter(CefRefPtr<CefBrowser> browser,
                                                                 CefRefPtr<CefFrame> frame,
                                                                 CefRefPtr<CefRequest> request,
                                                                 CefRefPtr<CefResponse> response) {
    // Null passes the body on unchanged. The response is given so that an override can choose by
    // MIME type or status which bodies to filter.
    return nullptr;
  }

  // IO thread.
  virtual void OnResourceLoadComplete(CefRefPtr<CefBrowser> browser,
                                      CefRefPtr<CefFrame> frame,
                                      CefRefPtr<CefRequest> request,
                                      CefRefPtr<CefResponse> response,
                                      URLRequestStatus status,
                                      int64 received_content_length) {}

  // IO thread. Return true and call |callback| to give credentials.
  virtual bool GetAuthCredentials(CefRefPtr<CefBrowser> browser,
                                  CefRefPtr<CefFrame> frame,
                                  bool isProxy,
                                  const CefString& host,
                                  int port,
                                  const CefString& realm,
                                  const CefString& scheme,
                                  CefRefPtr<CefAuthCallback> callback) {
    // False cancels the request at once, so without an override a server or proxy that demands a
    // login gets no answer. The isProxy argument tells which of the two is asking.
    return false;
  }

  // IO thread.
  virtual bool OnQuotaRequest(CefRefPtr<CefBrowser> browser,
                              const CefString& origin_url,
                              int64 new_size,
                              CefRefPtr<CefRequestCallback> callback) {
    // False refuses the new quota immediately. After returning true, the override owes an answer
    // through the callback, now or later.
    return false;
  }

  // UI thread. Set |allow_os_execution| to hand the URL to the system.
  virtual void OnProtocolExecution(CefRefPtr<CefBrowser> browser, const CefString& url, bool& allow_os_execution) {}

  // UI thread.
  virtual bool OnCertificateError(CefRefPtr<CefBrowser> browser,
                                  cef_errorcode_t cert_error,
                                  const CefString& request_url,
                                  CefRefPtr<CefSSLInfo> ssl_info,
                                  CefRefPtr<CefRequestCallback> callback) {
    // False cancels the request, so a page with a bad certificate does not load by default. An
    // override that returns true must decide through the callback, either before returning or
    // afterwards.
    return false;
  }

  // UI thread. The path identifies the plug-in that crashed.
  virtual void OnPluginCrashed(CefRefPtr<CefBrowser> browser, const CefString& plugin_path) {}

  // UI thread. From this point the render process can receive messages meant for this browser.
  virtual void OnRenderViewReady(CefRefPtr<CefBrowser> browser) {}

  // UI thread. The status tells an abnormal exit from a kill or a crash. The browser object still
  // exists here, so the client can react, for instance by loading a page again.
  virtual void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser, TerminationStatus status) {}
};

#endif  // CEF_INCLUDE_CEF_REQUEST_HANDLER_H_
