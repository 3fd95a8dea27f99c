// Jobs that run one at a time, in the order posted, on the system's thread
// pool: work that no runtime thread should wait for (a file written), with
// no thread of its own to end at shutdown.
#ifndef CEF_STANDIN_LIBCEF_THREADS_SERIAL_JOBS_H_
#define CEF_STANDIN_LIBCEF_THREADS_SERIAL_JOBS_H_
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace cef_standin {

class SerialJobs : public std::enable_shared_from_this<SerialJobs> {
 public:
  SerialJobs() = default;

  // Any thread. Runs |job| after every job posted before it.
  void Post(std::function<void()> job);

 private:
  static unsigned long __stdcall RunOnPool(void* jobs);
  void RunWaiting();

  std::mutex mutex_;  // guards everything below
  std::deque<std::function<void()> > waiting_;
  bool running_ = false;

  SerialJobs(const SerialJobs&) = delete;
  SerialJobs& operator=(const SerialJobs&) = delete;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_THREADS_SERIAL_JOBS_H_
