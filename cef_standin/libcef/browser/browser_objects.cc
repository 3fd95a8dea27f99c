/*
 * Keeps one process-wide atomic count per object kind, changed and read without a lock.
 * BrowserObjectCounter members raise it when constructed and lower it when destroyed, so it stays
 * right only while the two calls pair up.
 */
#include "libcef/browser/browser_objects.h"

#include <atomic>

namespace cef_standin {

namespace {

std::atomic<int>* Counters() {
  // kCount comes last in the enum, so it is the array's size: 4.
  static std::atomic<int> counters[static_cast<int>(BrowserObjectKind::kCount)] = {};
  return counters;
}

}  // namespace

void BrowserObjects::Add(BrowserObjectKind kind) {
  Counters()[static_cast<int>(kind)].fetch_add(1);
}

void BrowserObjects::Remove(BrowserObjectKind kind) {
  Counters()[static_cast<int>(kind)].fetch_sub(1);
}

int BrowserObjects::Count(BrowserObjectKind kind) {
  return Counters()[static_cast<int>(kind)].load();
}

const char* BrowserObjects::Name(BrowserObjectKind kind) {
  switch (kind) {
    case BrowserObjectKind::kFrame:
      return "frame";
    case BrowserObjectKind::kRequest:
      return "request";
    case BrowserObjectKind::kMenuModel:
      return "menu_model";
    case BrowserObjectKind::kCallback:
      return "callback";
    case BrowserObjectKind::kCount:
      break;
  }
  return "unknown";
}

}  // namespace cef_standin
