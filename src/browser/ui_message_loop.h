#ifndef MORNIX_SRC_BROWSER_UI_MESSAGE_LOOP_H_
#define MORNIX_SRC_BROWSER_UI_MESSAGE_LOOP_H_

#include "include/base/cef_bind.h"
#include "include/base/cef_callback.h"
#include "include/cef_task.h"

// The browser process's main message loop and its door to the UI thread. One instance exists
// while the entry runs the browser process; any code that must act on the UI thread asks
// IsUiThread and otherwise posts its work with PostCallback.
class UiMessageLoop {
 public:
  // The process-wide instance, or null outside its life.
  static UiMessageLoop* Get();

  // Blocks until Quit; always returns 0.
  virtual int Run() = 0;
  virtual void Quit() = 0;
  // Runs the task later on the UI thread; a task the runtime no longer accepts is dropped.
  virtual void PostTask(CefRefPtr<CefTask> task) = 0;
  virtual bool IsUiThread() = 0;
  virtual ~UiMessageLoop();

  // Wraps the bound callback in a task; counted arguments stay alive until it ran or was dropped.
  void PostCallback(const base::Closure& callback);

  // The UI-thread hop: true when the caller is on the UI thread and may do its work now;
  // otherwise posts the same call (object and arguments bound, counted ones held) and gives false.
  template <typename Method, typename Object, typename... Args>
  bool CurrentlyOnUiThreadOrPost(Method method, Object object, const Args&... args) {
    if (IsUiThread())
      return true;
    PostCallback(base::Bind(method, object, args...));
    return false;
  }

 protected:
  UiMessageLoop();

 private:
  UiMessageLoop(const UiMessageLoop&) = delete;
  UiMessageLoop& operator=(const UiMessageLoop&) = delete;
};

#endif  // MORNIX_SRC_BROWSER_UI_MESSAGE_LOOP_H_
