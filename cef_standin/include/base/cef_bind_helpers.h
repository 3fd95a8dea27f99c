// Wrappers that change how base::Bind() keeps an argument:
//   base::Unretained(p)  keeps a raw pointer (no reference is taken);
//   base::Owned(p)       deletes |p| when the callback state is destroyed;
//   base::ConstRef(v)    passes a reference to |v|, which must outlive the callback.
#ifndef CEF_INCLUDE_BASE_CEF_BIND_HELPERS_H_
#define CEF_INCLUDE_BASE_CEF_BIND_HELPERS_H_
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "include/base/cef_ref_counted.h"

namespace base {
namespace cef_internal {

template <typename T>
class UnretainedWrapper {
 public:
  explicit UnretainedWrapper(T* o) : ptr_(o) {}
  T* get() const { return ptr_; }

 private:
  T* ptr_;
};

template <typename T>
class OwnedWrapper {
 public:
  explicit OwnedWrapper(T* o) : ptr_(o) {}
  OwnedWrapper(OwnedWrapper&& other) noexcept = default;
  T* get() const { return ptr_.get(); }

 private:
  std::unique_ptr<T> ptr_;
};

template <typename T>
class ConstRefWrapper {
 public:
  explicit ConstRefWrapper(const T& o) : ptr_(&o) {}
  const T& get() const { return *ptr_; }

 private:
  const T* ptr_;
};

// A receiver bound by raw pointer whose class counts references is held by
// a counted reference, so it lives at least as long as the callback.
template <typename T>
class RefCountedReceiver {
 public:
  explicit RefCountedReceiver(T* o) : ref_(o) {}
  T* get() const { return ref_.get(); }

 private:
  scoped_refptr<T> ref_;
};

template <typename T, typename = void>
struct IsRefCountedType : std::false_type {};

template <typename T>
struct IsRefCountedType<
    T,
    std::void_t<decltype(std::declval<const T*>()->AddRef()), decltype(std::declval<const T*>()->Release())> >
    : std::true_type {};

}  // namespace cef_internal

template <typename T>
inline cef_internal::UnretainedWrapper<T> Unretained(T* o) {
  return cef_internal::UnretainedWrapper<T>(o);
}

template <typename T>
inline cef_internal::OwnedWrapper<T> Owned(T* o) {
  return cef_internal::OwnedWrapper<T>(o);
}

template <typename T>
inline cef_internal::ConstRefWrapper<T> ConstRef(const T& o) {
  return cef_internal::ConstRefWrapper<T>(o);
}

}  // namespace base

#endif  // CEF_INCLUDE_BASE_CEF_BIND_HELPERS_H_
