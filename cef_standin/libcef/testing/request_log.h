// Every request the browser runtime sent, for the test interface.
#ifndef CEF_STANDIN_LIBCEF_TESTING_REQUEST_LOG_H_
#define CEF_STANDIN_LIBCEF_TESTING_REQUEST_LOG_H_
#pragma once

#include <mutex>
#include <vector>

#include "cef_standin/browser_test_api.h"

namespace cef_standin {

class RequestLog {
 public:
  static RequestLog& Get();

  void Add(const browser_test::RequestRecord& record);
  std::vector<browser_test::RequestRecord> All() const;
  void Clear();

 private:
  RequestLog() = default;

  mutable std::mutex mutex_;
  std::vector<browser_test::RequestRecord> records_;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_TESTING_REQUEST_LOG_H_
