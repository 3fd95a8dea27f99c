// CefRefPtr: a counted reference to a CefBase-derived object.
#ifndef CEF_INCLUDE_INTERNAL_CEF_PTR_H_
#define CEF_INCLUDE_INTERNAL_CEF_PTR_H_
#pragma once

#include "include/base/cef_ref_counted.h"

// Takes a reference when constructed or assigned from a pointer and drops
// it when destroyed or reassigned. Converts implicitly to T*, which gives
// truth tests and comparisons. Copying and assigning (also from a T*, through
// the converting constructor) are the implicit operations; there are no move
// operations of its own: a "moved" reference is copied and the source keeps
// its object.
template <class T>
class CefRefPtr : public scoped_refptr<T> {
 public:
  typedef scoped_refptr<T> parent;

  CefRefPtr() : parent() {}
  CefRefPtr(T* p) : parent(p) {}                       // NOLINT(runtime/explicit)
  CefRefPtr(const scoped_refptr<T>& r) : parent(r) {}  // NOLINT(runtime/explicit)
  template <typename U>
  CefRefPtr(const scoped_refptr<U>& r) : parent(r) {}  // NOLINT(runtime/explicit)
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_PTR_H_
