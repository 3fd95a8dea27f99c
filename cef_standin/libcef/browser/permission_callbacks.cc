/*
 * Forwards a handler's answer to the shared PermissionAnswers, which finds a location request by
 * browser and request id and a quota request by its index.
 */
#include "libcef/browser/permission_callbacks.h"

#include "libcef/browser/permission_answers.h"

namespace cef_standin {

void GeolocationCallbackImpl::Continue(bool allow) {
  PermissionAnswers& answers = PermissionAnswers::Get();
  // Only a request still pending takes the answer, so a later Continue leaves the first one
  // standing.
  if (answers.Location(browser_id_, request_id_) == browser_test::Permission::kPending)
    answers.SetLocation(browser_id_, request_id_,
                        allow ? browser_test::Permission::kAllowed : browser_test::Permission::kDenied);
}

void QuotaCallbackImpl::Continue(bool allow) {
  PermissionAnswers::Get().AnswerQuota(index_,
                                       allow ? browser_test::Permission::kAllowed : browser_test::Permission::kDenied);
}

void QuotaCallbackImpl::Cancel() {
  PermissionAnswers::Get().AnswerQuota(index_, browser_test::Permission::kDenied);
}

}  // namespace cef_standin
