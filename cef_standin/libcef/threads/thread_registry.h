// Which runtime threads exist now, for posting and CefCurrentlyOn. The UI
// and IO threads exist from CefInitialize to CefShutdown; the other CEF
// thread ids name no thread in the stand-in.
#ifndef CEF_STANDIN_LIBCEF_THREADS_THREAD_REGISTRY_H_
#define CEF_STANDIN_LIBCEF_THREADS_THREAD_REGISTRY_H_
#pragma once

#include <windows.h>

#include <mutex>

#include "include/cef_task.h"

namespace cef_standin {

class UiThread;
class WorkerThread;

class ThreadRegistry {
 public:
  static ThreadRegistry& Get();

  void Register(UiThread* ui, WorkerThread* io);
  void Unregister();

  // False (the task released unrun by the caller) when |id| names no thread.
  bool Post(cef_thread_id_t id, CefRefPtr<CefTask> task, int64 delay_ms);
  bool CurrentlyOn(cef_thread_id_t id);
  bool Exists(cef_thread_id_t id);
  DWORD ThreadId(cef_thread_id_t id);

  // The thread id of the calling thread if it is a runtime thread.
  bool CurrentThreadId(cef_thread_id_t* id);

 private:
  ThreadRegistry() = default;

  std::mutex mutex_;
  UiThread* ui_ = nullptr;
  WorkerThread* io_ = nullptr;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_THREADS_THREAD_REGISTRY_H_
