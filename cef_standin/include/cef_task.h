#ifndef CEF_INCLUDE_CEF_TASK_H_
#define CEF_INCLUDE_CEF_TASK_H_
#pragma once

#include "include/cef_base.h"

typedef cef_thread_id_t CefThreadId;

// A unit of work posted to a CEF thread. A task that never runs (its thread
// has gone) is released without being executed.
/*--cef(source=client)--*/
class CefTask : public virtual CefBase {
 public:
  virtual void Execute() = 0;
};

// Posts tasks to one thread.
/*--cef(source=library)--*/
class CefTaskRunner : public virtual CefBase {
 public:
  // The runner of the calling thread, or null if it is not a CEF thread.
  static CefRefPtr<CefTaskRunner> GetForCurrentThread();

  // The runner of |threadId|, or null while that thread does not exist.
  static CefRefPtr<CefTaskRunner> GetForThread(CefThreadId threadId);

  virtual bool IsSame(CefRefPtr<CefTaskRunner> that) = 0;
  virtual bool BelongsToCurrentThread() = 0;
  virtual bool BelongsToThread(CefThreadId threadId) = 0;
  virtual bool PostTask(CefRefPtr<CefTask> task) = 0;
  virtual bool PostDelayedTask(CefRefPtr<CefTask> task, int64 delay_ms) = 0;
};

// True when called on the thread |threadId|.
bool CefCurrentlyOn(CefThreadId threadId);

// Runs |task| later on |threadId|; tasks to one thread run in posting order.
// Returns false (and releases the task unrun) when the thread does not exist.
bool CefPostTask(CefThreadId threadId, CefRefPtr<CefTask> task);

bool CefPostDelayedTask(CefThreadId threadId, CefRefPtr<CefTask> task, int64 delay_ms);

#endif  // CEF_INCLUDE_CEF_TASK_H_
