/*
 * Keeps the state that tells the main frame's current document request from older ones, matched by
 * network id. A new request replaces the current one and is held until answered; a refusal puts
 * its network id on the ignored list, which IsLoadFailure consults. The history is separate state,
 * replaced whole by SetHistory.
 */
#include "libcef/engine/load_tracker.h"

#include <algorithm>
#include <utility>

namespace cef_standin {
namespace engine {

bool LoadTracker::OnDocumentRequested(const std::string& request_id, const std::string& network_id) {
  // Compared before the id is overwritten below; a redirect keeps its network id.
  const bool redirect = !network_id.empty() && network_id == document_request_;
  document_request_ = network_id;
  held_documents_[request_id] = network_id;
  document_status_ = 0;
  return redirect;
}

void LoadTracker::OnDocumentAnswered(const std::string& request_id, bool allowed) {
  auto held = held_documents_.find(request_id);
  if (held == held_documents_.end())
    return;
  if (!allowed)
    IgnoreFailure(held->second);
  held_documents_.erase(held);
}

void LoadTracker::OnDocumentResponse(const std::string& network_id, int status) {
  if (network_id == document_request_)
    document_status_ = status;
}

void LoadTracker::IgnoreFailure(const std::string& network_id) {
  constexpr size_t kRemembered = 16;  // failures come soon after; older ids are long settled
  if (ignored_.size() >= kRemembered)
    ignored_.erase(ignored_.begin());
  ignored_.push_back(network_id);
}

bool LoadTracker::IsLoadFailure(const std::string& network_id) const {
  return !network_id.empty() && network_id == document_request_ &&
         std::find(ignored_.begin(), ignored_.end(), network_id) == ignored_.end();
}

void LoadTracker::SetHistory(std::vector<int> entries, int index) {
  entries_ = std::move(entries);
  index_ = index;
}

bool LoadTracker::EntryAt(int offset, int* entry) const {
  const int index = index_ + offset;
  // An unknown position is refused by itself: with index_ -1 and offset 1, the sum 0 would look
  // valid.
  if (index_ < 0 || index < 0 || index >= static_cast<int>(entries_.size()))
    return false;
  *entry = entries_[index];
  return true;
}

}  // namespace engine
}  // namespace cef_standin
