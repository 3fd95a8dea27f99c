#ifndef CEF_STANDIN_LIBCEF_THREADS_TASK_RUNNER_IMPL_H_
#define CEF_STANDIN_LIBCEF_THREADS_TASK_RUNNER_IMPL_H_
#pragma once

#include "include/cef_task.h"
#include "libcef/common/live_objects.h"

namespace cef_standin {

// Posts to one named CEF thread (through the thread registry, so posting
// fails once that thread is gone).
class TaskRunnerImpl : public CefTaskRunner {
 public:
  explicit TaskRunnerImpl(cef_thread_id_t thread_id) : thread_id_(thread_id) {}

  bool IsSame(CefRefPtr<CefTaskRunner> that) override;
  bool BelongsToCurrentThread() override;
  bool BelongsToThread(CefThreadId threadId) override;
  bool PostTask(CefRefPtr<CefTask> task) override;
  bool PostDelayedTask(CefRefPtr<CefTask> task, int64 delay_ms) override;

 private:
  const cef_thread_id_t thread_id_;
  LiveObjectCounter<ObjectKind::kTaskRunner> counter_;

  IMPLEMENT_REFCOUNTING(TaskRunnerImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_THREADS_TASK_RUNNER_IMPL_H_
