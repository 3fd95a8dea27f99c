/*
 * Lets a client replace the dialogs that page scripts open, and the one asking whether to leave a
 * page. Returning true makes the client responsible for the answer, which it gives through the
 * callback, at once or later. The page's script waits until then, so a callback that is kept must
 * be run in the end.
 */
#ifndef CEF_INCLUDE_CEF_JSDIALOG_HANDLER_H_
#define CEF_INCLUDE_CEF_JSDIALOG_HANDLER_H_
#pragma once

#include "include/cef_base.h"
#include "include/cef_browser.h"

/*--cef(source=library)--*/
class CefJSDialogCallback : public virtual CefBase {
 public:
  // The text matters just for a prompt; alert and confirm dialogs have no input.
  virtual void Continue(bool success, const CefString& user_input) = 0;
};

/*--cef(source=client)--*/
class CefJSDialogHandler : public virtual CefBase {
 public:
  typedef cef_jsdialog_type_t JSDialogType;

  // Return true and call |callback| to show a dialog of your own; false
  // shows CEF's default dialog (or none with |suppress_message|).
  virtual bool OnJSDialog(CefRefPtr<CefBrowser> browser,
                          const CefString& origin_url,
                          const CefString& accept_lang,
                          JSDialogType dialog_type,
                          const CefString& message_text,
                          const CefString& default_prompt_text,
                          CefRefPtr<CefJSDialogCallback> callback,
                          bool& suppress_message) {
    return false;
  }

  // Success in the callback means leaving the page, or reloading it when is_reload is set.
  virtual bool OnBeforeUnloadDialog(CefRefPtr<CefBrowser> browser,
                                    const CefString& message_text,
                                    bool is_reload,
                                    CefRefPtr<CefJSDialogCallback> callback) {
    return false;
  }

  virtual void OnResetDialogState(CefRefPtr<CefBrowser> browser) {}

  virtual void OnDialogClosed(CefRefPtr<CefBrowser> browser) {}
};

#endif  // CEF_INCLUDE_CEF_JSDIALOG_HANDLER_H_
