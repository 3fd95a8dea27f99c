/*
 * Keeps tasks in a map sorted by due time, then sequence number, so the first entry is the next to
 * run. Each task is counted in LiveObjects from Push() until it leaves through PopDue(), TakeAll()
 * or the destructor.
 */
#include "libcef/threads/task_queue.h"

#include <windows.h>

#include "libcef/common/live_objects.h"

namespace cef_standin {

TaskQueue::~TaskQueue() {
  for (size_t i = 0; i < tasks_.size(); ++i)
    LiveObjects::Remove(ObjectKind::kQueuedTask);
}

uint64_t TaskQueue::NowMs() {
  return GetTickCount64();
}

void TaskQueue::Push(CefRefPtr<CefTask> task, int64 delay_ms) {
  // Zero or negative delays give 0, which sorts ahead of delayed tasks, even overdue ones. At 5000
  // ms a delay of 200 is due at 5200.
  uint64_t due = delay_ms > 0 ? NowMs() + static_cast<uint64_t>(delay_ms) : 0;
  tasks_.emplace(Key(due, next_sequence_++), task);
  LiveObjects::Add(ObjectKind::kQueuedTask);
}

CefRefPtr<CefTask> TaskQueue::PopDue(uint64_t now_ms) {
  if (!HasDue(now_ms))
    return nullptr;
  auto first = tasks_.begin();
  CefRefPtr<CefTask> task = first->second;
  tasks_.erase(first);
  LiveObjects::Remove(ObjectKind::kQueuedTask);
  return task;
}

bool TaskQueue::HasDue(uint64_t now_ms) const {
  return !tasks_.empty() && tasks_.begin()->first.first <= now_ms;
}

uint64_t TaskQueue::WaitMs(uint64_t now_ms) const {
  if (tasks_.empty())
    return kNoDelayedTask;
  uint64_t due = tasks_.begin()->first.first;
  // Compared first because the unsigned difference would wrap for an overdue task.
  return due <= now_ms ? 0 : due - now_ms;
}

std::vector<CefRefPtr<CefTask> > TaskQueue::TakeAll() {
  std::vector<CefRefPtr<CefTask> > tasks;
  for (auto& entry : tasks_) {
    tasks.push_back(entry.second);
    LiveObjects::Remove(ObjectKind::kQueuedTask);
  }
  tasks_.clear();
  return tasks;
}

}  // namespace cef_standin
