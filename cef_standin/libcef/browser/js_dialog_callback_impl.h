// The callback handed to a JS dialog handler; the runtime's dialogs need no
// answer, so it only records that it was called.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_JS_DIALOG_CALLBACK_IMPL_H_
#define CEF_STANDIN_LIBCEF_BROWSER_JS_DIALOG_CALLBACK_IMPL_H_
#pragma once

#include <atomic>

#include "include/cef_jsdialog_handler.h"
#include "libcef/browser/browser_objects.h"

namespace cef_standin {

class JsDialogCallbackImpl : public CefJSDialogCallback {
 public:
  void Continue(bool success, const CefString& user_input) override { continued_ = true; }
  bool continued() const { return continued_; }

 private:
  std::atomic<bool> continued_{false};
  BrowserObjectCounter<BrowserObjectKind::kCallback> counter_;
  IMPLEMENT_REFCOUNTING(JsDialogCallbackImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_JS_DIALOG_CALLBACK_IMPL_H_
