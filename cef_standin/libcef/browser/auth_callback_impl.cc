/*
 * Carries the client's answer about credentials to the browser on the UI thread, tagged with the
 * serial of the load it belongs to.
 */
#include "libcef/browser/auth_callback_impl.h"

namespace cef_standin {

// The swap under the lock empties browser_, so of several Continue() or Cancel() calls, even on
// different threads, the first gets the browser and the others do nothing.
CefRefPtr<BrowserHostImpl> AuthCallbackImpl::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  CefRefPtr<BrowserHostImpl> browser;
  browser.swap(browser_);
  return browser;
}

void AuthCallbackImpl::Continue(const CefString& username, const CefString& password) {
  CefRefPtr<BrowserHostImpl> browser = Take();
  if (!browser)
    return;
  const int serial = load_serial_;
  const std::wstring user = username.ToWString();
  const std::wstring secret = password.ToWString();
  browser->RunOnUi([browser, serial, user, secret] { browser->RetryWithCredentials(serial, user, secret); });
}

void AuthCallbackImpl::Cancel() {
  CefRefPtr<BrowserHostImpl> browser = Take();
  if (!browser)
    return;
  const int serial = load_serial_;
  browser->RunOnUi([browser, serial] { browser->FinishWithoutCredentials(serial); });
}

}  // namespace cef_standin
