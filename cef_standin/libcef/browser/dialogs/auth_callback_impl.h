// The answer of GetAuthCredentials for one held challenge: credentials, or
// none (the 401 page is shown). Counts once.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_DIALOGS_AUTH_CALLBACK_IMPL_H_
#define CEF_STANDIN_LIBCEF_BROWSER_DIALOGS_AUTH_CALLBACK_IMPL_H_
#pragma once

#include <mutex>
#include <string>

#include "include/cef_auth_callback.h"
#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/browser_objects.h"

namespace cef_standin {

class AuthCallbackImpl : public CefAuthCallback {
 public:
  AuthCallbackImpl(CefRefPtr<BrowserHostImpl> browser, const std::string& request_id)
      : browser_(browser), request_id_(request_id) {}

  void Continue(const CefString& username, const CefString& password) override;
  void Cancel() override;

 private:
  CefRefPtr<BrowserHostImpl> Take();

  std::mutex mutex_;
  CefRefPtr<BrowserHostImpl> browser_;
  const std::string request_id_;
  BrowserObjectCounter<BrowserObjectKind::kCallback> counter_;
  IMPLEMENT_REFCOUNTING(AuthCallbackImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_DIALOGS_AUTH_CALLBACK_IMPL_H_
