/*
 * Holds a reference to each registered browser in a map guarded by one mutex. Lookups hand out
 * references or a copied list, so callers work on browsers after the lock is released, even while
 * another thread removes them.
 */
#include "libcef/browser/browser_registry.h"

#include "libcef/browser/browser_host_impl.h"

namespace cef_standin {

BrowserRegistry& BrowserRegistry::Get() {
  static BrowserRegistry* registry = new BrowserRegistry();  // lives as long as the process
  return *registry;
}

int BrowserRegistry::NextId() {
  std::lock_guard<std::mutex> lock(mutex_);
  return next_id_++;
}

void BrowserRegistry::Add(CefRefPtr<BrowserHostImpl> browser) {
  std::lock_guard<std::mutex> lock(mutex_);
  browsers_[browser->GetIdentifier()] = browser;
}

void BrowserRegistry::Remove(int id) {
  // Declared before |lock| because locals die in reverse order: the mutex is unlocked first, so a
  // browser whose last reference goes here can call the registry from its destructor without
  // deadlock.
  CefRefPtr<BrowserHostImpl> removed;  // released outside the lock
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = browsers_.find(id);
  if (found == browsers_.end())
    return;
  removed = found->second;
  browsers_.erase(found);
}

CefRefPtr<BrowserHostImpl> BrowserRegistry::Find(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = browsers_.find(id);
  return found == browsers_.end() ? nullptr : found->second;
}

std::vector<CefRefPtr<BrowserHostImpl> > BrowserRegistry::All() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<CefRefPtr<BrowserHostImpl> > all;
  for (const auto& entry : browsers_)
    all.push_back(entry.second);
  return all;
}

size_t BrowserRegistry::size() {
  std::lock_guard<std::mutex> lock(mutex_);
  return browsers_.size();
}

}  // namespace cef_standin
