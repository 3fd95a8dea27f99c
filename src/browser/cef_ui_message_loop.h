#ifndef MORNIX_SRC_BROWSER_CEF_UI_MESSAGE_LOOP_H_
#define MORNIX_SRC_BROWSER_CEF_UI_MESSAGE_LOOP_H_

#include "src/browser/ui_message_loop.h"

// The one implementation: the runtime's own message loop on the main thread.
class CefUiMessageLoop : public UiMessageLoop {
 public:
  CefUiMessageLoop() = default;

  int Run() override;
  void Quit() override;
  void PostTask(CefRefPtr<CefTask> task) override;
  bool IsUiThread() override;
};

#endif  // MORNIX_SRC_BROWSER_CEF_UI_MESSAGE_LOOP_H_
