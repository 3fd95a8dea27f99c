#ifndef MORNIX_TESTS_SUPPORT_SERVICE_LOG_H_
#define MORNIX_TESTS_SUPPORT_SERVICE_LOG_H_

#include <map>
#include <string>
#include <vector>

namespace test_support {

// One request as the sample service received it.
struct ServiceLogEntry {
  int seq = 0;  // Rises by one with every request the service logs.
  std::string method;
  std::string path;                            // With its query, as sent.
  int status = 0;                              // The service's answer; 0 until it has answered.
  std::map<std::string, std::string> headers;  // Names in lower case.

  // The header's value, or empty; `name` in lower case.
  std::string Header(const std::string& name) const;
};

// The sample service's answer (body) to `method` `path`; empty when it cannot be reached.
std::string ServiceRequest(const wchar_t* method, const wchar_t* path);

// The sample service's request log (GET /__requests), oldest first; empty when the service cannot
// be reached or its answer cannot be read.
std::vector<ServiceLogEntry> ServiceLog();

// The newest sequence number in the log (0 when it is empty): requests after a step are those
// with a higher one.
int LastServiceSeq();

// Requests for `path` (with its query) logged after `after_seq`, oldest first.
std::vector<ServiceLogEntry> ServiceRequestsAfter(int after_seq, const std::string& path);

}  // namespace test_support

#endif  // MORNIX_TESTS_SUPPORT_SERVICE_LOG_H_
