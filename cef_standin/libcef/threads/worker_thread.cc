#include "libcef/threads/worker_thread.h"

#include <chrono>
#include <vector>

namespace cef_standin {

WorkerThread::~WorkerThread() {
  Stop();
}

void WorkerThread::Start() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (thread_.joinable())
    return;
  accepting_ = true;
  stopping_ = false;
  thread_ = std::thread(&WorkerThread::Run, this);
  wake_.wait(lock, [this] { return thread_id_.load() != 0; });
}

void WorkerThread::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable())
      return;
    accepting_ = false;
    stopping_ = true;
  }
  wake_.notify_all();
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
  wake_.notify_all();
  return true;
}

void WorkerThread::Run() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    thread_id_ = GetCurrentThreadId();
  }
  wake_.notify_all();
  for (;;) {
    CefRefPtr<CefTask> task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      for (;;) {
        if (stopping_)
          return;
        uint64_t now = TaskQueue::NowMs();
        task = queue_.PopDue(now);
        if (task)
          break;
        uint64_t wait = queue_.WaitMs(now);
        if (wait == TaskQueue::kNoDelayedTask)
          wake_.wait(lock);
        else
          wake_.wait_for(lock, std::chrono::milliseconds(wait));
      }
    }
    task->Execute();
    task = nullptr;  // released on this thread, outside the lock
  }
}

}  // namespace cef_standin
