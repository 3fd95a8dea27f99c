/*
 * Keeps one process-wide atomic counter per HeldKind, which HeldRef raises and lowers as
 * references become set or null.
 */
#include "libcef/browser/held_references.h"

#include <atomic>

namespace cef_standin {

namespace {

// Sizes the array by the last enumerator, so a new kind must go before kCount, and kCount itself
// must not be passed as an index.
constexpr int kKinds = static_cast<int>(HeldKind::kCount);

std::atomic<int>* Counters() {
  static std::atomic<int> counters[kKinds] = {};
  return counters;
}

}  // namespace

void HeldReferences::Add(HeldKind kind) {
  Counters()[static_cast<int>(kind)].fetch_add(1);
}

void HeldReferences::Remove(HeldKind kind) {
  Counters()[static_cast<int>(kind)].fetch_sub(1);
}

int HeldReferences::Count(HeldKind kind) {
  return Counters()[static_cast<int>(kind)].load();
}

// Reads the counters one after another, so the sum is exact only while no other thread is changing
// them.
int HeldReferences::Total() {
  int total = 0;
  for (int i = 0; i < kKinds; ++i)
    total += Counters()[i].load();
  return total;
}

const char* HeldReferences::Name(HeldKind kind) {
  switch (kind) {
    case HeldKind::kClient:
      return "held_client";
    case HeldKind::kHandler:
      return "held_handler";
    case HeldKind::kContext:
      return "held_context";
    case HeldKind::kCount:
      break;
  }
  return "held_unknown";
}

}  // namespace cef_standin
