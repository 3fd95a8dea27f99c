// Thread-safe reference count used by CefRefCount and base::RefCountedThreadSafe.
#ifndef CEF_INCLUDE_BASE_CEF_ATOMIC_REF_COUNT_H_
#define CEF_INCLUDE_BASE_CEF_ATOMIC_REF_COUNT_H_
#pragma once

#include <atomic>

namespace base {

class AtomicRefCount {
 public:
  AtomicRefCount() : count_(0) {}
  explicit AtomicRefCount(int initial) : count_(initial) {}

  void Increment() { count_.fetch_add(1, std::memory_order_relaxed); }

  // Returns false when the count has reached zero.
  bool Decrement() { return count_.fetch_sub(1, std::memory_order_acq_rel) != 1; }

  bool IsOne() const { return count_.load(std::memory_order_acquire) == 1; }
  bool IsZero() const { return count_.load(std::memory_order_acquire) == 0; }

 private:
  std::atomic<int> count_;
};

}  // namespace base

#endif  // CEF_INCLUDE_BASE_CEF_ATOMIC_REF_COUNT_H_
