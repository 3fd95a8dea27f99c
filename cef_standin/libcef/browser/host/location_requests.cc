/*
 * Holds the unanswered requests in a map keyed by a growing number; the first Take removes the
 * entry and TakeAll removes the rest, so a repeated answer finds nothing.
 */
#include "libcef/browser/host/location_requests.h"

#include <utility>

namespace cef_standin {

int LocationRequests::Add(Request request) {
  const int number = ++last_;
  open_[number] = std::move(request);
  return number;
}

bool LocationRequests::Take(int number, Request* request) {
  auto found = open_.find(number);
  if (found == open_.end())
    return false;
  *request = found->second;
  open_.erase(found);
  return true;
}

std::vector<int> LocationRequests::TakeAll() {
  std::vector<int> numbers;
  for (const auto& request : open_)
    numbers.push_back(request.first);
  open_.clear();
  return numbers;
}

}  // namespace cef_standin
