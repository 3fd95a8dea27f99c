// The page's JavaScript dialog open now. The engine holds the page while one
// is open, so there is at most one; each gets a number so that an answer
// that comes after the page moved on is known and dropped. When no handler
// shows it, the runtime's own dialog does, until it returns or the dialog is
// reset. UI thread.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_HOST_PAGE_DIALOGS_H_
#define CEF_STANDIN_LIBCEF_BROWSER_HOST_PAGE_DIALOGS_H_
#pragma once

#include <string>

namespace cef_standin {

class DefaultJsDialog;

class PageDialogs {
 public:
  enum class Type { kAlert, kConfirm, kPrompt, kBeforeUnload };
  // The engine's name of a dialog type; anything unknown is an alert.
  static Type TypeOf(const std::string& engine_type);

  PageDialogs() = default;

  // A new dialog of the page opens: its number.
  int Open(Type type);
  bool IsOpen(int dialog) const { return dialog != 0 && dialog == open_; }
  // |dialog| is answered: false when it is no longer open (answered already, or reset); else it
  // closes and |type| says what it was.
  bool Answer(int dialog, Type* type);
  // The page's document went (or the page, or the browser): the open dialog ends unanswered
  // and the runtime's own dialog showing it is cancelled.
  void Reset();

  // The runtime's own dialog |box| shows the open dialog until it returns. Returns the one
  // shown before (dialogs nest in modal loops), for EndDefault.
  DefaultJsDialog* ShowDefault(DefaultJsDialog* box);
  void EndDefault(DefaultJsDialog* previous) { default_dialog_ = previous; }

 private:
  int open_ = 0;  // 0: none
  int last_ = 0;
  Type type_ = Type::kAlert;
  DefaultJsDialog* default_dialog_ = nullptr;  // lives on the stack of its modal loop

  PageDialogs(const PageDialogs&) = delete;
  PageDialogs& operator=(const PageDialogs&) = delete;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_HOST_PAGE_DIALOGS_H_
