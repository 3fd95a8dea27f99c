// The callback through which a handler answers a quota request a test made
// as the page; the answer is kept in PermissionAnswers.
#ifndef CEF_STANDIN_LIBCEF_TESTING_QUOTA_CALLBACK_H_
#define CEF_STANDIN_LIBCEF_TESTING_QUOTA_CALLBACK_H_
#pragma once

#include <cstddef>

#include "include/cef_request_handler.h"
#include "libcef/browser/browser_objects.h"

namespace cef_standin {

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

#endif  // CEF_STANDIN_LIBCEF_TESTING_QUOTA_CALLBACK_H_
