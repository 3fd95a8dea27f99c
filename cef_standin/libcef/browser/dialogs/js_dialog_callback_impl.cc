/*
 * Carries a dialog answer to the browser's UI thread. It keeps only the browser's id, so a
 * callback the client holds on to does not keep a closed browser alive.
 */
#include "libcef/browser/dialogs/js_dialog_callback_impl.h"

#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/browser_registry.h"

namespace cef_standin {

void JsDialogCallbackImpl::Continue(bool success, const CefString& user_input) {
  if (answered_.exchange(true))
    return;
  CefRefPtr<BrowserHostImpl> browser = BrowserRegistry::Get().Find(browser_id_);
  if (!browser)
    return;
  const int dialog = dialog_;
  const std::wstring input = user_input.ToWString();
  browser->RunOnUi([browser, dialog, success, input] { browser->AnswerDialog(dialog, success, input); });
}

}  // namespace cef_standin
