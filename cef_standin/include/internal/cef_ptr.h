// CefRefPtr: a counted reference to a CefBase-derived object.
#ifndef CEF_INCLUDE_INTERNAL_CEF_PTR_H_
#define CEF_INCLUDE_INTERNAL_CEF_PTR_H_
#pragma once

#include "include/base/cef_ref_counted.h"

// Takes a reference when constructed or assigned from a pointer and drops
// it when destroyed or reassigned. Converts implicitly to T*, which gives
// truth tests and comparisons.
template <class T>
class CefRefPtr : public scoped_refptr<T> {
 public:
  typedef scoped_refptr<T> parent;

  CefRefPtr() : parent() {}
  CefRefPtr(T* p) : parent(p) {}  // NOLINT(runtime/explicit)
  CefRefPtr(const scoped_refptr<T>& r) : parent(r) {}  // NOLINT
  CefRefPtr(const CefRefPtr<T>& r) : parent(r) {}
  CefRefPtr(CefRefPtr<T>&& r) noexcept : parent(std::move(r)) {}
  template <typename U>
  CefRefPtr(const scoped_refptr<U>& r) : parent(r) {}  // NOLINT

  CefRefPtr<T>& operator=(T* p) {
    parent::operator=(p);
    return *this;
  }
  CefRefPtr<T>& operator=(const CefRefPtr<T>& r) {
    parent::operator=(r);
    return *this;
  }
  CefRefPtr<T>& operator=(CefRefPtr<T>&& r) noexcept {
    parent::operator=(std::move(r));
    return *this;
  }
  template <typename U>
  CefRefPtr<T>& operator=(const scoped_refptr<U>& r) {
    parent::operator=(r.get());
    return *this;
  }
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_PTR_H_
