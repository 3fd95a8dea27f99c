// The test interface (cef_standin/test_api.h), exported by libcef.dll.
#include "cef_standin/test_api.h"

#include "libcef/common/live_objects.h"
#include "libcef/process/runtime_context.h"
#include "libcef/testing/life_span_hooks.h"
#include "libcef/testing/records.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {
namespace test {

bool LastSettings(CefSettings* settings) {
  return Records::Get().LastSettings(settings);
}

std::vector<CommandLineRecord> ProcessedCommandLines() {
  return Records::Get().CommandLines();
}

std::vector<SchemeRecord> RegisteredSchemes() {
  return Records::Get().Schemes();
}

std::vector<std::vector<std::string> > SupportedSchemesCalls() {
  return Records::Get().SupportedSchemes();
}

std::vector<CookieManagerRecord> CreatedCookieManagers() {
  return Records::Get().CookieManagers();
}

bool OSModalLoop() {
  return Records::Get().OSModalLoop();
}

std::vector<bool> OSModalLoopHistory() {
  return Records::Get().OSModalLoopHistory();
}

bool IsInitialized() {
  return RuntimeContext::Get().initialized();
}

unsigned long UiThreadId() {
  // Gives 0 while no UI thread is registered, that is before Register() and after Unregister().
  return ThreadRegistry::Get().ThreadId(TID_UI);
}

unsigned long IoThreadId() {
  return ThreadRegistry::Get().ThreadId(TID_IO);
}

// An empty |kind| is answered with LiveObjects::Total() instead of a lookup by name.
int LiveObjectCount(const std::string& kind) {
  if (kind.empty())
    return LiveObjects::Total();
  std::map<std::string, int> counts = LiveObjects::Snapshot();
  auto found = counts.find(kind);
  // A kind missing from the snapshot counts as 0, so a misspelt name also reads as 0 and not as an
  // error.
  return found == counts.end() ? 0 : found->second;
}

std::map<std::string, int> LiveObjectCounts() {
  return LiveObjects::Snapshot();
}

bool WindowsAtShutdown(std::vector<std::string>* class_names) {
  return Records::Get().WindowsAtShutdown(class_names);
}

void FailNextInitialize() {
  // Sets a flag, not a count: two calls before the next initialization still ask for a single
  // failure.
  Records::Get().RequestInitializeFailure();
}

void SetCloseOrder(CloseOrder order) {
  // Any order but kStepsDeferred turns deferral off. The runtime reads the setting through
  // TestObserver::CloseStepsDeferred().
  SetCloseStepsDeferred(order == CloseOrder::kStepsDeferred);
}

void ClearRecords() {
  // Goes to Records alone; the requests sent are in RequestLog, which has its own Clear().
  Records::Get().Clear();
}

}  // namespace test
}  // namespace cef_standin
