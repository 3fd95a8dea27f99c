// Helpers of the wrapper library for the libcef ABI.
#ifndef CEF_STANDIN_LIBCEF_DLL_ADOPT_REF_H_
#define CEF_STANDIN_LIBCEF_DLL_ADOPT_REF_H_
#pragma once

#include "include/cef_base.h"

namespace cef_wrapper {

// Takes over the reference that a cef_standin_* function handed out.
template <class T>
CefRefPtr<T> AdoptRef(T* raw) {
  CefRefPtr<T> object(raw);
  if (raw)
    raw->Release();
  return object;
}

// True when libcef.dll was built for the API these headers describe.
bool ApiHashMatches();

}  // namespace cef_wrapper

#endif  // CEF_STANDIN_LIBCEF_DLL_ADOPT_REF_H_
