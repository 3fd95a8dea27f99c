/*
 * Appends request records to one process-wide list under a mutex and hands out copies of it.
 */
#include "libcef/testing/request_log.h"

namespace cef_standin {

RequestLog& RequestLog::Get() {
  static RequestLog* log = new RequestLog();  // lives as long as the process
  return *log;
}

void RequestLog::Add(const browser_test::RequestRecord& record) {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.push_back(record);
}

std::vector<browser_test::RequestRecord> RequestLog::All() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Copied before the lock is released, so requests added later cannot disturb the caller's list.
  return records_;
}

void RequestLog::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.clear();
}

}  // namespace cef_standin
