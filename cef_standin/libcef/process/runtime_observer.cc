/*
 * Holds one process-wide observer pointer; Install's release store pairs with Get's acquire load,
 * so readers need no lock.
 */
#include "libcef/process/runtime_observer.h"

#include <atomic>

namespace cef_standin {

namespace {

std::atomic<RuntimeObserver*> g_observer{nullptr};

}  // namespace

RuntimeObserver* RuntimeObserver::Get() {
  return g_observer.load(std::memory_order_acquire);
}

void RuntimeObserver::Install(RuntimeObserver* observer) {
  g_observer.store(observer, std::memory_order_release);
}

}  // namespace cef_standin
