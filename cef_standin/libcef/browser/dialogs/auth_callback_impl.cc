/*
 * Passes the client's answer to a login challenge on to the browser's UI thread. Continue and
 * Cancel both begin with Take, which empties the browser reference under the mutex, so whichever
 * comes first wins and later calls find null.
 */
#include "libcef/browser/dialogs/auth_callback_impl.h"

namespace cef_standin {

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
  // The task captures copies and not |this|, as the callback may be released before it runs.
  const std::string request_id = request_id_;
  const std::wstring user = username.ToWString();
  const std::wstring secret = password.ToWString();
  browser->RunOnUi([browser, request_id, user, secret] { browser->AnswerAuth(request_id, true, user, secret); });
}

void AuthCallbackImpl::Cancel() {
  CefRefPtr<BrowserHostImpl> browser = Take();
  if (!browser)
    return;
  const std::string request_id = request_id_;
  browser->RunOnUi([browser, request_id] { browser->AnswerAuth(request_id, false, L"", L""); });
}

}  // namespace cef_standin
