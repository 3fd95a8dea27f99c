// The page's location requests asked of the client and not answered yet,
// numbered for the client (the geolocation handler's request id). Only the
// first answer of each counts; those still open when the document goes are
// cancelled. UI thread.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_HOST_LOCATION_REQUESTS_H_
#define CEF_STANDIN_LIBCEF_BROWSER_HOST_LOCATION_REQUESTS_H_
#pragma once

#include <map>
#include <string>
#include <vector>

namespace cef_standin {

class LocationRequests {
 public:
  struct Request {
    std::string engine_id;  // the engine's request, for its answer
    std::string origin;     // the asking page's, which the answer grants or refuses
  };

  LocationRequests() = default;

  // A new request: its number for the client.
  int Add(Request request);
  // The client answered |number|: false when it was answered or cancelled before.
  bool Take(int number, Request* request);
  // Every open request ends unanswered: their numbers, for the client's cancel.
  std::vector<int> TakeAll();

 private:
  std::map<int, Request> open_;
  int last_ = 0;

  LocationRequests(const LocationRequests&) = delete;
  LocationRequests& operator=(const LocationRequests&) = delete;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_HOST_LOCATION_REQUESTS_H_
