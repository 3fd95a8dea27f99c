/*
 * Runs posted tasks one at a time on a thread of its own. Post queues a task under the mutex and
 * sets the wake event; Run takes out what is due, executes it outside the lock, and otherwise
 * sleeps until the event or the next delay. Stop ends the loop, joins the thread and empties the
 * queue.
 */
#include "libcef/threads/worker_thread.h"

#include <vector>

namespace cef_standin {

WorkerThread::WorkerThread() : wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

WorkerThread::~WorkerThread() {
  Stop();
  CloseHandle(wake_);
}

void WorkerThread::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (thread_.joinable())
    return;
  accepting_ = true;
  // Cleared so that a start after a stop does not end Run at once.
  stopping_ = false;
  // Returns once the thread runs, so its id is known to those who ask where they run.
  HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  thread_ = std::thread([this, started] {
    thread_id_ = GetCurrentThreadId();
    SetEvent(started);
    Run();
  });
  WaitForSingleObject(started, INFINITE);
  CloseHandle(started);
}

void WorkerThread::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable())
      return;
    accepting_ = false;
    stopping_ = true;
  }
  SetEvent(wake_);
  // Joined without the mutex, which Run must take to see stopping_.
  thread_.join();
  std::vector<CefRefPtr<CefTask> > dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    dropped = queue_.TakeAll();
  }
  thread_id_ = 0;
  // |dropped| releases the tasks here, outside the lock.
}

bool WorkerThread::Post(CefRefPtr<CefTask> task, int64 delay_ms) {
  if (!task)
    return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!accepting_)
      return false;
    queue_.Push(task, delay_ms);
  }
  SetEvent(wake_);
  return true;
}

void WorkerThread::Run() {
  for (;;) {
    CefRefPtr<CefTask> task;
    for (;;) {
      DWORD wait = INFINITE;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_)
          return;
        const uint64_t now = TaskQueue::NowMs();
        task = queue_.PopDue(now);
        if (task)
          break;
        const uint64_t next = queue_.WaitMs(now);
        // A task due in 250 ms gives a wait of 250; a huge delay is capped one below INFINITE, so
        // it still times out.
        if (next != TaskQueue::kNoDelayedTask)
          wait = static_cast<DWORD>(next < INFINITE - 1 ? next : INFINITE - 1);
      }
      WaitForSingleObject(wake_, wait);
    }
    task->Execute();
    task = nullptr;  // released on this thread, outside the lock
  }
}

}  // namespace cef_standin
