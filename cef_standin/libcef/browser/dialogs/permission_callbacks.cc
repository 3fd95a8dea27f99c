/*
 * Carries the answer to a location request to the UI thread, looking the browser up by id.
 */
#include "libcef/browser/dialogs/permission_callbacks.h"

#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/browser_registry.h"

namespace cef_standin {

GeolocationCallbackImpl::~GeolocationCallbackImpl() {
  Continue(false);  // released unanswered: refused
}

void GeolocationCallbackImpl::Continue(bool allow) {
  if (answered_.exchange(true))
    return;
  CefRefPtr<BrowserHostImpl> browser = BrowserRegistry::Get().Find(browser_id_);
  if (!browser)
    return;
  // Copied because the task may outlive this object, as it does when the destructor answers.
  const int request = request_id_;
  browser->RunOnUi([browser, request, allow] { browser->AnswerLocation(request, allow); });
}

}  // namespace cef_standin
