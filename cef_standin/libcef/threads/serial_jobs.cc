/*
 * Queues jobs and lets a single runner drain them in order; running_ marks that runner, so Post()
 * starts one only when none is active.
 */
#include "libcef/threads/serial_jobs.h"

#include <windows.h>

namespace cef_standin {

void SerialJobs::Post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back(std::move(job));
    if (running_)
      return;  // the running pool job takes it too
    running_ = true;
  }
  // This extra reference keeps the object alive until the pool job ends. shared_from_this() needs
  // the object to be owned by a shared_ptr already.
  auto* self = new std::shared_ptr<SerialJobs>(shared_from_this());
  if (!QueueUserWorkItem(&SerialJobs::RunOnPool, self, WT_EXECUTEDEFAULT)) {
    delete self;
    RunWaiting();  // no pool thread: run here rather than not at all
  }
}

unsigned long __stdcall SerialJobs::RunOnPool(void* jobs) {
  std::unique_ptr<std::shared_ptr<SerialJobs> > self(static_cast<std::shared_ptr<SerialJobs>*>(jobs));
  (*self)->RunWaiting();
  return 0;
}

void SerialJobs::RunWaiting() {
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (waiting_.empty()) {
        // Cleared under the lock that saw the queue empty; otherwise a job posted in between would
        // wait with no runner.
        running_ = false;
        return;
      }
      job = std::move(waiting_.front());
      waiting_.pop_front();
    }
    // Run unlocked, so a job may itself call Post().
    job();
  }
}

}  // namespace cef_standin
