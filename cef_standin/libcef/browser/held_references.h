// Counts of the references the browser runtime holds to objects of the
// application (clients, handlers, request contexts), so that CefShutdown
// and tests can see that none is left behind.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_HELD_REFERENCES_H_
#define CEF_STANDIN_LIBCEF_BROWSER_HELD_REFERENCES_H_
#pragma once

#include <map>
#include <string>

#include "include/cef_base.h"

namespace cef_standin {

enum class HeldKind { kClient, kHandler, kContext, kCount };

class HeldReferences {
 public:
  static void Add(HeldKind kind);
  static void Remove(HeldKind kind);
  static int Count(HeldKind kind);
  static int Total();
  // "held_client", "held_handler", "held_context".
  static const char* Name(HeldKind kind);
};

// A counted reference that the runtime keeps; counted while not null.
template <class T, HeldKind kind>
class HeldRef {
 public:
  HeldRef() = default;
  HeldRef(CefRefPtr<T> object) { Reset(object); }  // NOLINT(runtime/explicit)
  HeldRef(const HeldRef& other) { Reset(other.object_); }
  HeldRef& operator=(const HeldRef& other) {
    Reset(other.object_);
    return *this;
  }
  ~HeldRef() { Reset(nullptr); }

  void Reset(CefRefPtr<T> object) {
    if (object && !object_)
      HeldReferences::Add(kind);
    if (!object && object_)
      HeldReferences::Remove(kind);
    object_ = object;
  }
  CefRefPtr<T> get() const { return object_; }
  explicit operator bool() const { return object_.get() != nullptr; }

 private:
  CefRefPtr<T> object_;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_HELD_REFERENCES_H_
