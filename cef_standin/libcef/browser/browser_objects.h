// Live counts of the browser runtime's own objects by kind (browsers are
// counted by common/live_objects.h's LiveObjects as "browser").
#ifndef CEF_STANDIN_LIBCEF_BROWSER_BROWSER_OBJECTS_H_
#define CEF_STANDIN_LIBCEF_BROWSER_BROWSER_OBJECTS_H_
#pragma once

namespace cef_standin {

enum class BrowserObjectKind { kFrame, kRequest, kMenuModel, kCallback, kCount };

class BrowserObjects {
 public:
  static void Add(BrowserObjectKind kind);
  static void Remove(BrowserObjectKind kind);
  static int Count(BrowserObjectKind kind);
  // "frame", "request", "menu_model", "callback".
  static const char* Name(BrowserObjectKind kind);
};

// Member of a runtime class: counts the object while it exists.
template <BrowserObjectKind kind>
class BrowserObjectCounter {
 public:
  BrowserObjectCounter() { BrowserObjects::Add(kind); }
  BrowserObjectCounter(const BrowserObjectCounter&) { BrowserObjects::Add(kind); }
  BrowserObjectCounter& operator=(const BrowserObjectCounter&) = default;
  ~BrowserObjectCounter() { BrowserObjects::Remove(kind); }
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_BROWSER_OBJECTS_H_
