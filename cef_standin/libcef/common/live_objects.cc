/*
 * Keeps one process-wide number per object kind, raised and lowered through Add and Remove. The
 * counters are atomic, so threads can update them without a lock. Total and Snapshot load them one
 * after another, so while objects come and go the result need not match any single moment.
 */
#include "libcef/common/live_objects.h"

#include <atomic>

namespace cef_standin {

namespace {

// kCount stands last in the enum, so its value is the number of real kinds and is not itself a
// valid index.
constexpr int kKinds = static_cast<int>(ObjectKind::kCount);

std::atomic<int>* Counters() {
  static std::atomic<int> counters[kKinds] = {};
  return counters;
}

}  // namespace

const char* ObjectKindName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::kCommandLine:
      return "command_line";
    case ObjectKind::kTaskRunner:
      return "task_runner";
    case ObjectKind::kQueuedTask:
      return "queued_task";
    case ObjectKind::kSchemeRegistrar:
      return "scheme_registrar";
    case ObjectKind::kCookieManager:
      return "cookie_manager";
    case ObjectKind::kCookieStore:
      return "cookie_store";
    case ObjectKind::kRequestContext:
      return "request_context";
    case ObjectKind::kValue:
      return "value";
    case ObjectKind::kProcessMessage:
      return "process_message";
    case ObjectKind::kBrowser:
      return "browser";
    case ObjectKind::kCount:
      break;
  }
  return "unknown";
}

void LiveObjects::Add(ObjectKind kind) {
  Counters()[static_cast<int>(kind)].fetch_add(1);
}

void LiveObjects::Remove(ObjectKind kind) {
  Counters()[static_cast<int>(kind)].fetch_sub(1);
}

int LiveObjects::Count(ObjectKind kind) {
  return Counters()[static_cast<int>(kind)].load();
}

int LiveObjects::Total() {
  int total = 0;
  for (int i = 0; i < kKinds; ++i)
    total += Counters()[i].load();
  return total;
}

std::map<std::string, int> LiveObjects::Snapshot() {
  std::map<std::string, int> counts;
  // Kinds that ObjectKindName does not list would all land on the key "unknown" and overwrite one
  // another, so a new kind needs a case there.
  for (int i = 0; i < kKinds; ++i)
    counts[ObjectKindName(static_cast<ObjectKind>(i))] = Counters()[i].load();
  return counts;
}

}  // namespace cef_standin
