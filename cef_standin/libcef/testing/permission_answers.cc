/*
 * Keeps the quota requests in order of arrival, each with its answer. AddQuota returns an index
 * that the request's callback later passes to AnswerQuota.
 */
#include "libcef/testing/permission_answers.h"

namespace cef_standin {

PermissionAnswers& PermissionAnswers::Get() {
  static PermissionAnswers* answers = new PermissionAnswers();  // lives as long as the process
  return *answers;
}

size_t PermissionAnswers::AddQuota(const browser_test::QuotaAnswer& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  quotas_.push_back(request);
  // Entries are only appended, never removed, so this index stays valid.
  return quotas_.size() - 1;
}

void PermissionAnswers::AnswerQuota(size_t index, browser_test::Permission answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The first answer wins: after kAllowed a later kDenied is ignored, as is an unknown index.
  if (index < quotas_.size() && quotas_[index].answer == browser_test::Permission::kPending)
    quotas_[index].answer = answer;
}

std::vector<browser_test::QuotaAnswer> PermissionAnswers::Quotas() {
  std::lock_guard<std::mutex> lock(mutex_);
  return quotas_;
}

}  // namespace cef_standin
