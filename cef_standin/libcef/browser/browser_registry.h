// The live browsers of the process, by identifier. Thread-safe.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_BROWSER_REGISTRY_H_
#define CEF_STANDIN_LIBCEF_BROWSER_BROWSER_REGISTRY_H_
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "include/cef_base.h"

namespace cef_standin {

class BrowserHostImpl;

class BrowserRegistry {
 public:
  static BrowserRegistry& Get();

  // Identifiers are unique in the process and increase from 1.
  int NextId();

  void Add(CefRefPtr<BrowserHostImpl> browser);
  void Remove(int id);
  CefRefPtr<BrowserHostImpl> Find(int id);
  // In creation order.
  std::vector<CefRefPtr<BrowserHostImpl> > All();
  size_t size();

 private:
  BrowserRegistry() = default;

  std::mutex mutex_;
  int next_id_ = 1;
  std::map<int, CefRefPtr<BrowserHostImpl> > browsers_;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_BROWSER_REGISTRY_H_
