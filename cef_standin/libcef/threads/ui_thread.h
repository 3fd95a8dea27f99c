// The UI thread: the thread that called CefInitialize. Its tasks are
// delivered through a hidden message-only window, so they also run inside
// modal loops (message boxes, menus, dialogs) that pump messages. Idle, it
// blocks in GetMessage: no polling, no periodic timer.
#ifndef CEF_STANDIN_LIBCEF_THREADS_UI_THREAD_H_
#define CEF_STANDIN_LIBCEF_THREADS_UI_THREAD_H_
#pragma once

#include <windows.h>

#include <mutex>

#include "libcef/threads/task_queue.h"

namespace cef_standin {

class UiThread {
 public:
  UiThread();
  ~UiThread();

  // Creates the message window on the calling thread; false on failure.
  bool Start();

  // Destroys the message window; queued tasks are released unrun.
  void Stop();

  // Any thread. False once stopped.
  bool Post(CefRefPtr<CefTask> task, int64 delay_ms);

  DWORD thread_id() const { return thread_id_; }
  bool IsCurrent() const { return GetCurrentThreadId() == thread_id_; }

  // UI thread only.
  void RunMessageLoop();
  void QuitMessageLoop();
  void DoMessageLoopWork();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  // Runs one due task and arranges for the next one.
  void RunNextTask();
  // Called with mutex_ held: makes sure a wake message is on its way. A modal loop that ends may
  // take a posted message off the queue without dispatching it (a dialog's loop does, once
  // EndDialog was called from a message sent during its wait): a wake pending for longer than
  // any dispatch takes counts as lost, and the next post sends another.
  void WakeLocked();

  DWORD thread_id_;
  HWND window_ = nullptr;
  std::mutex mutex_;
  TaskQueue queue_;
  bool accepting_ = false;
  bool wake_pending_ = false;
  ULONGLONG wake_posted_at_ = 0;  // GetTickCount64() when the pending wake was posted
  bool quit_requested_ = false;
  bool delay_timer_set_ = false;  // UI thread only

  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_THREADS_UI_THREAD_H_
