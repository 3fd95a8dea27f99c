// The runtime's own dialog for a page's alert, confirm, prompt and
// before-unload question, shown when the client has no JS dialog handler
// (or its handler leaves the dialog to the runtime): modal on the UI
// thread, owned by the browser's top-level window. The message is the
// static control 0xFFFF (as in a message box), the prompt's edit is
// kInputId, the buttons are IDOK (OK / Leave) and IDCANCEL (Cancel / Stay).
#ifndef CEF_STANDIN_LIBCEF_BROWSER_DIALOGS_DEFAULT_JS_DIALOG_H_
#define CEF_STANDIN_LIBCEF_BROWSER_DIALOGS_DEFAULT_JS_DIALOG_H_
#pragma once

#include <windows.h>

#include <string>

namespace cef_standin {

class DefaultJsDialog {
 public:
  enum class Kind { kAlert, kConfirm, kPrompt, kLeave };
  static constexpr int kMessageId = 0xFFFF;
  static constexpr int kInputId = 1000;

  DefaultJsDialog(Kind kind, const std::wstring& title, const std::wstring& message, const std::wstring& input);

  // Shows the dialog until the person answers or Cancel() ends it; true
  // for OK / Leave. UI thread.
  bool Run(HWND owner);
  // Ends a dialog that is up as if Cancel (or Stay) was chosen.
  void Cancel();
  const std::wstring& input() const { return input_; }

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
  void Build(HWND dialog);
  HWND AddControl(const wchar_t* window_class, const std::wstring& text, DWORD style, int id, const RECT& place);
  void Finish(int button);

  const Kind kind_;
  const std::wstring title_;
  const std::wstring message_;
  std::wstring input_;
  HWND dialog_ = nullptr;

  DefaultJsDialog(const DefaultJsDialog&) = delete;
  DefaultJsDialog& operator=(const DefaultJsDialog&) = delete;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_DIALOGS_DEFAULT_JS_DIALOG_H_
