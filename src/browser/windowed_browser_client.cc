/*
 * Keeps the client's atomic reference count, which starts at zero, and deletes the object with its
 * last reference.
 */
#include "src/browser/windowed_browser_client.h"

WindowedBrowserClient::WindowedBrowserClient(BrowserClientOwner* owner, const std::string& start_url)
    : BrowserClient(owner, start_url), ref_count_(0) {}

void WindowedBrowserClient::AddRef() const {
  ref_count_.fetch_add(1, std::memory_order_relaxed);
}

bool WindowedBrowserClient::Release() const {
  // fetch_sub returns the earlier count: 1 means none remain.
  if (ref_count_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    delete this;
    return true;
  }
  return false;
}

bool WindowedBrowserClient::HasOneRef() const {
  return ref_count_.load(std::memory_order_acquire) == 1;
}
