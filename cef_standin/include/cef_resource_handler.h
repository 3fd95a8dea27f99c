/*
 * The calls follow an order: ProcessRequest accepts the request, GetResponseHeaders describes the
 * reply, and ReadResponse is then repeated to fetch the body.
 */
#ifndef CEF_INCLUDE_CEF_RESOURCE_HANDLER_H_
#define CEF_INCLUDE_CEF_RESOURCE_HANDLER_H_
#pragma once

#include "include/cef_base.h"
#include "include/cef_callback.h"
#include "include/cef_cookie.h"
#include "include/cef_request.h"
#include "include/cef_response.h"

// Serves one request with content of the application's own.
/*--cef(source=client)--*/
class CefResourceHandler : public virtual CefBase {
 public:
  // Return true to accept, then call Continue on the callback once the headers are known; false
  // cancels the request.
  virtual bool ProcessRequest(CefRefPtr<CefRequest> request, CefRefPtr<CefCallback> callback) = 0;

  // A response_length of -1 means unknown, and reading then goes on until ReadResponse returns
  // false.
  virtual void GetResponseHeaders(CefRefPtr<CefResponse> response, int64& response_length, CefString& redirectUrl) = 0;

  // True with bytes_read at 0 means no data yet: call the callback when there is some. False ends
  // the body.
  virtual bool ReadResponse(void* data_out, int bytes_to_read, int& bytes_read, CefRefPtr<CefCallback> callback) = 0;

  virtual bool CanGetCookie(const CefCookie& cookie) { return true; }

  virtual bool CanSetCookie(const CefCookie& cookie) { return true; }

  virtual void Cancel() = 0;
};

#endif  // CEF_INCLUDE_CEF_RESOURCE_HANDLER_H_
