/*
 * Passes a handler's decision on a quota request to PermissionAnswers under the index given at
 * construction.
 */
#include "libcef/testing/quota_callback.h"

#include "libcef/testing/permission_answers.h"

namespace cef_standin {

void QuotaCallbackImpl::Continue(bool allow) {
  PermissionAnswers::Get().AnswerQuota(index_,
                                       allow ? browser_test::Permission::kAllowed : browser_test::Permission::kDenied);
}

// Recorded just like Continue(false), so a reader cannot tell them apart.
void QuotaCallbackImpl::Cancel() {
  PermissionAnswers::Get().AnswerQuota(index_, browser_test::Permission::kDenied);
}

}  // namespace cef_standin
