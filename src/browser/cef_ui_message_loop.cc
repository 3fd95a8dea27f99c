#include "src/browser/cef_ui_message_loop.h"

#include "include/cef_app.h"

int CefUiMessageLoop::Run() {
  CefRunMessageLoop();
  return 0;
}

void CefUiMessageLoop::Quit() {
  CefQuitMessageLoop();
}

void CefUiMessageLoop::PostTask(CefRefPtr<CefTask> task) {
  CefPostTask(TID_UI, task);  // A refused post drops the task; nothing to report.
}

bool CefUiMessageLoop::IsUiThread() {
  return CefCurrentlyOn(TID_UI);
}
