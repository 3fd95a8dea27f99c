// The answer of GetAuthCredentials: credentials to retry the load with, or
// none (the 401 page is shown). Counts once.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_AUTH_CALLBACK_IMPL_H_
#define CEF_STANDIN_LIBCEF_BROWSER_AUTH_CALLBACK_IMPL_H_
#pragma once

#include <mutex>

#include "include/cef_auth_callback.h"
#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/browser_objects.h"

namespace cef_standin {

class AuthCallbackImpl : public CefAuthCallback {
 public:
  AuthCallbackImpl(CefRefPtr<BrowserHostImpl> browser, int load_serial)
      : browser_(browser), load_serial_(load_serial) {}

  void Continue(const CefString& username, const CefString& password) override;
  void Cancel() override;

 private:
  CefRefPtr<BrowserHostImpl> Take();

  std::mutex mutex_;
  CefRefPtr<BrowserHostImpl> browser_;
  const int load_serial_;
  BrowserObjectCounter<BrowserObjectKind::kCallback> counter_;
  IMPLEMENT_REFCOUNTING(AuthCallbackImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_AUTH_CALLBACK_IMPL_H_
