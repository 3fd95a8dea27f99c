#include "libcef/browser/browser_runtime.h"

#include <string>

#include "libcef/browser/browser_registry.h"
#include "libcef/browser/cookie_store_bridge.h"
#include "libcef/browser/held_references.h"
#include "libcef/log_sink.h"

namespace cef_standin {

void BrowserRuntime::Shutdown() {
  STANDIN_CHECK(BrowserRegistry::Get().size() == 0, "CefShutdown called while browsers exist");
  STANDIN_CHECK(HeldReferences::Count(HeldKind::kClient) == 0,
                std::to_string(HeldReferences::Count(HeldKind::kClient)) + " client references still held");
  STANDIN_CHECK(HeldReferences::Count(HeldKind::kHandler) == 0,
                std::to_string(HeldReferences::Count(HeldKind::kHandler)) + " handler references still held");
  STANDIN_CHECK(HeldReferences::Count(HeldKind::kContext) == 0,
                std::to_string(HeldReferences::Count(HeldKind::kContext)) + " request contexts still held");
  CookieStoreBridge::ForgetMemoryStores();
}

}  // namespace cef_standin
