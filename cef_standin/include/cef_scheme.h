#ifndef CEF_INCLUDE_CEF_SCHEME_H_
#define CEF_INCLUDE_CEF_SCHEME_H_
#pragma once

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_request.h"
#include "include/cef_resource_handler.h"
#include "include/cef_response.h"

class CefSchemeHandlerFactory;

// Registers custom schemes; given to CefApp::OnRegisterCustomSchemes() in
// every process, which must register the same schemes alike.
/*--cef(source=library)--*/
class CefSchemeRegistrar : public virtual CefBase {
 public:
  // Returns false when |scheme_name| is empty or already registered.
  virtual bool AddCustomScheme(const CefString& scheme_name,
                               bool is_standard,
                               bool is_local,
                               bool is_display_isolated) = 0;
};

// Makes resource handlers for requests to a registered scheme (IO thread).
/*--cef(source=client)--*/
class CefSchemeHandlerFactory : public virtual CefBase {
 public:
  virtual CefRefPtr<CefResourceHandler> Create(CefRefPtr<CefBrowser> browser,
                                               CefRefPtr<CefFrame> frame,
                                               const CefString& scheme_name,
                                               CefRefPtr<CefRequest> request) = 0;
};

// For the global request context. An empty |domain_name| matches every host.
bool CefRegisterSchemeHandlerFactory(const CefString& scheme_name,
                                     const CefString& domain_name,
                                     CefRefPtr<CefSchemeHandlerFactory> factory);

bool CefClearSchemeHandlerFactories();

#endif  // CEF_INCLUDE_CEF_SCHEME_H_
