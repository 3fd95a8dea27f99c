// The callbacks through which handlers answer a page's location and quota
// requests; the first answer counts. A location request whose callback
// goes unanswered is refused.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_PERMISSION_CALLBACKS_H_
#define CEF_STANDIN_LIBCEF_BROWSER_PERMISSION_CALLBACKS_H_
#pragma once

#include <atomic>

#include "include/cef_geolocation_handler.h"
#include "include/cef_request_handler.h"
#include "libcef/browser/browser_objects.h"

namespace cef_standin {

class GeolocationCallbackImpl : public CefGeolocationCallback {
 public:
  GeolocationCallbackImpl(int browser_id, int request_id) : browser_id_(browser_id), request_id_(request_id) {}
  ~GeolocationCallbackImpl() override;
  void Continue(bool allow) override;

 private:
  const int browser_id_;
  const int request_id_;
  std::atomic<bool> answered_{false};
  BrowserObjectCounter<BrowserObjectKind::kCallback> counter_;
  IMPLEMENT_REFCOUNTING(GeolocationCallbackImpl);
};

class QuotaCallbackImpl : public CefRequestCallback {
 public:
  explicit QuotaCallbackImpl(size_t index) : index_(index) {}
  void Continue(bool allow) override;
  void Cancel() override;

 private:
  const size_t index_;
  BrowserObjectCounter<BrowserObjectKind::kCallback> counter_;
  IMPLEMENT_REFCOUNTING(QuotaCallbackImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_PERMISSION_CALLBACKS_H_
