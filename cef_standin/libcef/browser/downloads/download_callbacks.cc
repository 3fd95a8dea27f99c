/*
 * Passes a handler's answers to the job as tasks on the UI thread, each holding its own reference
 * so the job outlives the callback.
 */
#include "libcef/browser/downloads/download_callbacks.h"

#include "libcef/threads/task_queue.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {

BeforeDownloadCallbackImpl::~BeforeDownloadCallbackImpl() {
  // Still set only when Continue() was never called.
  if (!job_)
    return;
  CefRefPtr<DownloadJob> job = job_;
  ThreadRegistry::Get().Post(TID_UI, new FunctionTask([job] { job->Drop(); }), 0);
}

void BeforeDownloadCallbackImpl::Continue(const CefString& download_path, bool show_dialog) {
  CefRefPtr<DownloadJob> job;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The swap leaves job_ null, so a second Continue() does nothing and the destructor posts no
    // Drop().
    job.swap(job_);
  }
  if (!job)
    return;
  const std::wstring path = download_path.ToWString();
  // Posted: the dialog and the writing never run inside the handler's call.
  ThreadRegistry::Get().Post(TID_UI, new FunctionTask([job, path, show_dialog] { job->Continue(path, show_dialog); }),
                             0);
}

void DownloadItemCallbackImpl::Cancel() {
  CefRefPtr<DownloadJob> job = job_;
  ThreadRegistry::Get().Post(TID_UI, new FunctionTask([job] { job->Cancel(); }), 0);
}

}  // namespace cef_standin
