// Answers to quota requests of pages, kept for the test interface; the
// callbacks given to handlers write them. Thread-safe.
#ifndef CEF_STANDIN_LIBCEF_TESTING_PERMISSION_ANSWERS_H_
#define CEF_STANDIN_LIBCEF_TESTING_PERMISSION_ANSWERS_H_
#pragma once

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "cef_standin/browser_test_api.h"

namespace cef_standin {

class PermissionAnswers {
 public:
  static PermissionAnswers& Get();

  // Returns the index of the new quota request.
  size_t AddQuota(const browser_test::QuotaAnswer& request);
  void AnswerQuota(size_t index, browser_test::Permission answer);
  std::vector<browser_test::QuotaAnswer> Quotas();

 private:
  PermissionAnswers() = default;

  std::mutex mutex_;
  std::vector<browser_test::QuotaAnswer> quotas_;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_TESTING_PERMISSION_ANSWERS_H_
