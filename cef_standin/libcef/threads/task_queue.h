// Pending tasks of one thread, in posting order; delayed tasks by due time.
// Not locked: the owning thread object guards it.
#ifndef CEF_STANDIN_LIBCEF_THREADS_TASK_QUEUE_H_
#define CEF_STANDIN_LIBCEF_THREADS_TASK_QUEUE_H_
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "include/cef_task.h"

namespace cef_standin {

class TaskQueue {
 public:
  // Wait value meaning "no delayed task".
  static constexpr uint64_t kNoDelayedTask = UINT64_MAX;

  TaskQueue() = default;
  ~TaskQueue();

  void Push(CefRefPtr<CefTask> task, int64 delay_ms);

  // Removes and returns the first task that is due at |now_ms|, or null.
  CefRefPtr<CefTask> PopDue(uint64_t now_ms);
  bool HasDue(uint64_t now_ms) const;

  // Milliseconds from |now_ms| until the next task is due (0 when one is
  // due already), or kNoDelayedTask when the queue is empty.
  uint64_t WaitMs(uint64_t now_ms) const;

  // Empties the queue; the caller releases the tasks outside its locks.
  std::vector<CefRefPtr<CefTask> > TakeAll();

  static uint64_t NowMs();

 private:
  typedef std::pair<uint64_t, uint64_t> Key;  // due time (0: at once), sequence number

  std::map<Key, CefRefPtr<CefTask> > tasks_;
  uint64_t next_sequence_ = 0;

  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;
};

// A CefTask running a std::function (for the runtime's own work).
class FunctionTask : public CefTask {
 public:
  explicit FunctionTask(std::function<void()> function) : function_(std::move(function)) {}
  void Execute() override {
    if (function_)
      function_();
  }

 private:
  std::function<void()> function_;
  IMPLEMENT_REFCOUNTING(FunctionTask);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_THREADS_TASK_QUEUE_H_
