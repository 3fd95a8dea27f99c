/*
 * Holds unowned pointers to the UI and IO threads from Register() to Unregister() and uses them
 * under one mutex to post tasks and tell threads apart.
 */
#include "libcef/threads/thread_registry.h"

#include "libcef/threads/ui_thread.h"
#include "libcef/threads/worker_thread.h"

namespace cef_standin {

ThreadRegistry& ThreadRegistry::Get() {
  static ThreadRegistry* registry = new ThreadRegistry();  // lives as long as the process
  return *registry;
}

void ThreadRegistry::Register(UiThread* ui, WorkerThread* io) {
  std::lock_guard<std::mutex> lock(mutex_);
  ui_ = ui;
  io_ = io;
}

void ThreadRegistry::Unregister() {
  // Waits for a Post() in progress, so once this returns no call here still uses the old pointers.
  // Unregister before destroying the threads.
  std::lock_guard<std::mutex> lock(mutex_);
  ui_ = nullptr;
  io_ = nullptr;
}

bool ThreadRegistry::Post(cef_thread_id_t id, CefRefPtr<CefTask> task, int64 delay_ms) {
  // Held through the thread's own Post(), which takes that thread's lock second; calling in here
  // with that lock held could deadlock.
  std::lock_guard<std::mutex> lock(mutex_);
  if (id == TID_UI && ui_)
    return ui_->Post(task, delay_ms);
  if (id == TID_IO && io_)
    return io_->Post(task, delay_ms);
  return false;
}

DWORD ThreadRegistry::ThreadId(cef_thread_id_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (id == TID_UI && ui_)
    return ui_->thread_id();
  if (id == TID_IO && io_)
    return io_->thread_id();
  return 0;
}

bool ThreadRegistry::CurrentlyOn(cef_thread_id_t id) {
  // ThreadId() takes the mutex, which is not recursive, so it must not be held here.
  DWORD thread = ThreadId(id);
  return thread != 0 && thread == GetCurrentThreadId();
}

bool ThreadRegistry::Exists(cef_thread_id_t id) {
  return ThreadId(id) != 0;
}

bool ThreadRegistry::CurrentThreadId(cef_thread_id_t* id) {
  for (cef_thread_id_t candidate : {TID_UI, TID_IO}) {
    if (CurrentlyOn(candidate)) {
      *id = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace cef_standin
