/*
 * Answers and posts for one fixed thread id through ThreadRegistry, so a runner holds no thread
 * pointer and may outlive its thread.
 */
#include "libcef/threads/task_runner_impl.h"

#include "libcef/threads/thread_registry.h"

namespace cef_standin {

bool TaskRunnerImpl::IsSame(CefRefPtr<CefTaskRunner> that) {
  // Null or another runner class fails the cast; separate objects with equal ids count as the
  // same.
  TaskRunnerImpl* other = dynamic_cast<TaskRunnerImpl*>(that.get());
  return other && other->thread_id_ == thread_id_;
}

bool TaskRunnerImpl::BelongsToCurrentThread() {
  // Turns false once the thread is unregistered, whereas BelongsToThread() only compares ids.
  return ThreadRegistry::Get().CurrentlyOn(thread_id_);
}

bool TaskRunnerImpl::BelongsToThread(CefThreadId threadId) {
  return threadId == thread_id_;
}

bool TaskRunnerImpl::PostTask(CefRefPtr<CefTask> task) {
  return ThreadRegistry::Get().Post(thread_id_, task, 0);
}

bool TaskRunnerImpl::PostDelayedTask(CefRefPtr<CefTask> task, int64 delay_ms) {
  return ThreadRegistry::Get().Post(thread_id_, task, delay_ms);
}

}  // namespace cef_standin
