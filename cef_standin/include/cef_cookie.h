#ifndef CEF_INCLUDE_CEF_COOKIE_H_
#define CEF_INCLUDE_CEF_COOKIE_H_
#pragma once

#include <vector>

#include "include/cef_base.h"
#include "include/cef_callback.h"

class CefCookieVisitor;
class CefSetCookieCallback;
class CefDeleteCookiesCallback;

// A cookie store. Completion callbacks run on the IO thread.
/*--cef(source=library)--*/
class CefCookieManager : public virtual CefBase {
 public:
  // The store of the global request context.
  static CefRefPtr<CefCookieManager> GetGlobalManager(CefRefPtr<CefCompletionCallback> callback);

  // A store of its own under |path| (in memory when empty); a relative
  // path is resolved against the working directory.
  static CefRefPtr<CefCookieManager> CreateManager(const CefString& path,
                                                   bool persist_session_cookies,
                                                   CefRefPtr<CefCompletionCallback> callback);

  // Schemes that keep cookies besides "http" and "https".
  virtual void SetSupportedSchemes(const std::vector<CefString>& schemes,
                                   CefRefPtr<CefCompletionCallback> callback) = 0;

  virtual bool VisitAllCookies(CefRefPtr<CefCookieVisitor> visitor) = 0;

  virtual bool VisitUrlCookies(const CefString& url, bool includeHttpOnly, CefRefPtr<CefCookieVisitor> visitor) = 0;

  virtual bool SetCookie(const CefString& url, const CefCookie& cookie, CefRefPtr<CefSetCookieCallback> callback) = 0;

  // Empty |url| deletes every cookie; empty |cookie_name| every cookie of the host.
  virtual bool DeleteCookies(const CefString& url,
                             const CefString& cookie_name,
                             CefRefPtr<CefDeleteCookiesCallback> callback) = 0;

  virtual bool SetStoragePath(const CefString& path,
                              bool persist_session_cookies,
                              CefRefPtr<CefCompletionCallback> callback) = 0;

  virtual bool FlushStore(CefRefPtr<CefCompletionCallback> callback) = 0;
};

/*--cef(source=client)--*/
class CefCookieVisitor : public virtual CefBase {
 public:
  // Return false to stop visiting; set |deleteCookie| to delete this cookie.
  virtual bool Visit(const CefCookie& cookie, int count, int total, bool& deleteCookie) = 0;
};

/*--cef(source=client)--*/
class CefSetCookieCallback : public virtual CefBase {
 public:
  virtual void OnComplete(bool success) = 0;
};

/*--cef(source=client)--*/
class CefDeleteCookiesCallback : public virtual CefBase {
 public:
  virtual void OnComplete(int num_deleted) = 0;
};

#endif  // CEF_INCLUDE_CEF_COOKIE_H_
