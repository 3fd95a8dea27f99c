// The callback through which handlers answer a page's location request;
// the first answer counts, and a request whose callback goes unanswered is
// refused.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_DIALOGS_PERMISSION_CALLBACKS_H_
#define CEF_STANDIN_LIBCEF_BROWSER_DIALOGS_PERMISSION_CALLBACKS_H_
#pragma once

#include <atomic>

#include "include/cef_geolocation_handler.h"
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

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_DIALOGS_PERMISSION_CALLBACKS_H_
