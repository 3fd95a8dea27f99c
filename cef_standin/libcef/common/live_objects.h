// Counts of the runtime's live objects by kind, for leak checks in tests.
#ifndef CEF_STANDIN_LIBCEF_COMMON_LIVE_OBJECTS_H_
#define CEF_STANDIN_LIBCEF_COMMON_LIVE_OBJECTS_H_
#pragma once

#include <map>
#include <string>

namespace cef_standin {

enum class ObjectKind {
  kCommandLine,
  kTaskRunner,
  kQueuedTask,
  kSchemeRegistrar,
  kCookieManager,
  kCookieStore,
  kRequestContext,
  kValue,
  kProcessMessage,
  kBrowser,
  kCount
};

const char* ObjectKindName(ObjectKind kind);

class LiveObjects {
 public:
  static void Add(ObjectKind kind);
  static void Remove(ObjectKind kind);
  static int Count(ObjectKind kind);
  static int Total();
  static std::map<std::string, int> Snapshot();
};

// Member of a runtime class: counts the object while it exists.
template <ObjectKind kind>
class LiveObjectCounter {
 public:
  LiveObjectCounter() { LiveObjects::Add(kind); }
  LiveObjectCounter(const LiveObjectCounter&) { LiveObjects::Add(kind); }
  LiveObjectCounter& operator=(const LiveObjectCounter&) = default;
  ~LiveObjectCounter() { LiveObjects::Remove(kind); }
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_COMMON_LIVE_OBJECTS_H_
