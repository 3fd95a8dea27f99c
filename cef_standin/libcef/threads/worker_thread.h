// A runtime thread with a task queue (the IO thread).
#ifndef CEF_STANDIN_LIBCEF_THREADS_WORKER_THREAD_H_
#define CEF_STANDIN_LIBCEF_THREADS_WORKER_THREAD_H_
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "libcef/threads/task_queue.h"

namespace cef_standin {

class WorkerThread {
 public:
  WorkerThread();
  ~WorkerThread();

  // Starts the thread; returns once it runs.
  void Start();

  // Ends the thread after the task it is running; tasks still queued are
  // released unrun. Posting fails from then on.
  void Stop();

  bool Post(CefRefPtr<CefTask> task, int64 delay_ms);

  DWORD thread_id() const { return thread_id_.load(); }

 private:
  void Run();

  std::thread thread_;
  std::mutex mutex_;
  // Auto-reset: a post or a stop while the thread runs a task leaves it set, so no wake is lost.
  // A Win32 event: under Wine it wakes the thread sooner than a condition variable (scripts/bench.sh).
  HANDLE wake_;
  TaskQueue queue_;
  bool accepting_ = false;
  bool stopping_ = false;
  std::atomic<DWORD> thread_id_{0};

  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_THREADS_WORKER_THREAD_H_
