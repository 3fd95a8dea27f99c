/*
 * Asks the local sample service for its request log over WinHTTP and turns the JSON into entries
 * that tests can search. ServiceLog fetches and parses the whole log on each call, and the two
 * functions after it build on that. A test takes LastServiceSeq before a step and passes it to
 * ServiceRequestsAfter when the step is done.
 */
#include "tests/support/service_log.h"

#include <windows.h>

#include <winhttp.h>

#include <nlohmann/json.hpp>

#include "tests/support/test_support.h"

namespace test_support {

std::string ServiceRequest(const wchar_t* method, const wchar_t* path) {
  std::string body;
  HINTERNET session = WinHttpOpen(L"client-tests", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0);
  HINTERNET connection = session ? WinHttpConnect(session, L"127.0.0.1", ServicePort(), 0) : nullptr;
  // Each handle needs the one before it, so a failure leaves the later ones null and the body
  // empty.
  HINTERNET request = connection ? WinHttpOpenRequest(connection, method, path, nullptr, nullptr, nullptr, 0) : nullptr;
  if (request && WinHttpSendRequest(request, nullptr, 0, nullptr, 0, 0, 0) &&
      WinHttpReceiveResponse(request, nullptr)) {
    char buffer[4096];
    DWORD read = 0;
    // A successful read of 0 bytes marks the end of the answer.
    while (WinHttpReadData(request, buffer, sizeof(buffer), &read) && read > 0)
      body.append(buffer, read);
  }
  for (HINTERNET handle : {request, connection, session}) {
    if (handle)
      WinHttpCloseHandle(handle);
  }
  return body;
}

std::string ServiceLogEntry::Header(const std::string& name) const {
  const auto found = headers.find(name);
  return found == headers.end() ? std::string() : found->second;
}

std::vector<ServiceLogEntry> ServiceLog() {
  std::vector<ServiceLogEntry> entries;
  // With exceptions off, text that is not JSON gives a discarded value, which is not an array and
  // so ends as an empty log.
  const nlohmann::json log =
      nlohmann::json::parse(ServiceRequest(L"GET", L"/__requests"), nullptr, /*allow_exceptions=*/false);
  if (!log.is_array())
    return entries;
  for (const nlohmann::json& item : log) {
    if (!item.is_object())
      continue;
    ServiceLogEntry entry;
    entry.seq = item.value("seq", 0);
    entry.method = item.value("method", std::string());
    entry.path = item.value("path", std::string());
    const auto status = item.find("status");
    // A missing or null status becomes 0.
    entry.status = status != item.end() && status->is_number_integer() ? status->get<int>() : 0;
    const auto headers = item.find("headers");
    if (headers != item.end() && headers->is_object()) {
      for (const auto& [name, value] : headers->items())
        entry.headers[name] = value.is_string() ? value.get<std::string>() : std::string();
    }
    entries.push_back(entry);
  }
  return entries;
}

int LastServiceSeq() {
  const std::vector<ServiceLogEntry> log = ServiceLog();
  return log.empty() ? 0 : log.back().seq;
}

std::vector<ServiceLogEntry> ServiceRequestsAfter(int after_seq, const std::string& path) {
  std::vector<ServiceLogEntry> found;
  for (const ServiceLogEntry& entry : ServiceLog()) {
    // The comparison is strict: after_seq 7 leaves out entry 7 and keeps entry 8.
    if (entry.seq > after_seq && entry.path == path)
      found.push_back(entry);
  }
  return found;
}

}  // namespace test_support
