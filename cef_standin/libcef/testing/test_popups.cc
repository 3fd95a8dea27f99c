/*
 * Moves a popup request to the IO thread, where PopupOpener asks the client and creates the popup,
 * with a failure armed around that one request if the test wants it.
 */
#include "libcef/testing/test_popups.h"

#include "libcef/browser/browser_host_impl.h"
#include "libcef/testing/life_span_hooks.h"
#include "libcef/threads/task_queue.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {

bool TestPopups::Open(CefRefPtr<BrowserHostImpl> opener, const PopupAsk& request, bool fail_after_allowed) {
  if (!opener)
    return false;
  // Captured by value because Open() returns without waiting for the task. True means the task was
  // queued, not that a popup opened.
  return ThreadRegistry::Get().Post(TID_IO, new FunctionTask([opener, request, fail_after_allowed] {
                                      // The creation is requested inside the ask, on this thread:
                                      // the failure is armed for exactly that one.
                                      const int opener_id = opener->GetIdentifier();
                                      if (fail_after_allowed)
                                        FailPopupCreation(opener_id, true);
                                      PopupOpener::AskAndCreate(opener, request, nullptr);
                                      // Disarmed even if the client refused the popup and the
                                      // failure went unused; otherwise it could hit this opener's
                                      // next one.
                                      if (fail_after_allowed)
                                        FailPopupCreation(opener_id, false);
                                    }),
                                    0);
}

}  // namespace cef_standin
