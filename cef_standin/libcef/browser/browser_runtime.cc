/*
 * Ties the engine's life and the final shutdown checks to the set of registered browsers. A lost
 * engine is turned into a UI thread task that reports termination to each registered browser.
 * Shutdown then demands that the registry and the counts of held references have come down to
 * zero.
 */
#include "libcef/browser/browser_runtime.h"

#include <string>

#include "include/base/cef_logging.h"
#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/browser_registry.h"
#include "libcef/browser/held_references.h"
#include "libcef/engine/engine_host.h"
#include "libcef/process/log_sink.h"
#include "libcef/threads/task_queue.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {

void BrowserRuntime::WatchEngine() {
  engine::EngineHost* host = engine::EngineHost::Current();
  if (!host)
    return;
  host->SetLostHandler([] {
    LOG(ERROR) << "the browser engine is gone: every page ends";
    // All() returns a copy that holds references, so a browser that leaves the registry during
    // ReportTerminated neither breaks this loop nor dies under it. The list is taken when the task
    // runs, not when the engine is lost.
    ThreadRegistry::Get().Post(TID_UI, new FunctionTask([] {
                                 for (const CefRefPtr<BrowserHostImpl>& browser : BrowserRegistry::Get().All())
                                   browser->ReportTerminated();
                               }),
                               0);
  });
}

void BrowserRuntime::Shutdown() {
  STANDIN_CHECK(BrowserRegistry::Get().size() == 0, "CefShutdown called while browsers exist");
  STANDIN_CHECK(HeldReferences::Count(HeldKind::kClient) == 0,
                std::to_string(HeldReferences::Count(HeldKind::kClient)) + " client references still held");
  STANDIN_CHECK(HeldReferences::Count(HeldKind::kHandler) == 0,
                std::to_string(HeldReferences::Count(HeldKind::kHandler)) + " handler references still held");
  STANDIN_CHECK(HeldReferences::Count(HeldKind::kContext) == 0,
                std::to_string(HeldReferences::Count(HeldKind::kContext)) + " request contexts still held");
}

}  // namespace cef_standin
