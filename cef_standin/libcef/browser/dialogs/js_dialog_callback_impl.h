// The callback through which a JS dialog handler answers the page's dialog
// |dialog| of the browser |browser_id|, from any thread; the first answer
// counts, a late one (the page moved on) is dropped.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_DIALOGS_JS_DIALOG_CALLBACK_IMPL_H_
#define CEF_STANDIN_LIBCEF_BROWSER_DIALOGS_JS_DIALOG_CALLBACK_IMPL_H_
#pragma once

#include <atomic>

#include "include/cef_jsdialog_handler.h"
#include "libcef/browser/browser_objects.h"

namespace cef_standin {

class JsDialogCallbackImpl : public CefJSDialogCallback {
 public:
  JsDialogCallbackImpl(int browser_id, int dialog) : browser_id_(browser_id), dialog_(dialog) {}
  void Continue(bool success, const CefString& user_input) override;

 private:
  const int browser_id_;
  const int dialog_;
  std::atomic<bool> answered_{false};
  BrowserObjectCounter<BrowserObjectKind::kCallback> counter_;
  IMPLEMENT_REFCOUNTING(JsDialogCallbackImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_DIALOGS_JS_DIALOG_CALLBACK_IMPL_H_
