// The main frame's loads as the engine reports them: the current document
// request (and whether a new one is that request redirected), its HTTP
// status, the held requests waiting for the runtime, the requests whose end
// is no load error (refused, or turned into downloads), and the page's
// history. Not locked itself: its page keeps it under the page's lock.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_LOAD_TRACKER_H_
#define CEF_STANDIN_LIBCEF_ENGINE_LOAD_TRACKER_H_
#pragma once

#include <map>
#include <string>
#include <vector>

namespace cef_standin {
namespace engine {

class LoadTracker {
 public:
  LoadTracker() = default;

  // A main-frame document request |request_id| (the engine's network id |network_id|), held
  // for the runtime: true when it is the current request, redirected.
  bool OnDocumentRequested(const std::string& request_id, const std::string& network_id);
  // The runtime answered the held request; a refused one's end is no load error (the page stays).
  void OnDocumentAnswered(const std::string& request_id, bool allowed);
  // A document response: its status counts when it is the current request's.
  void OnDocumentResponse(const std::string& network_id, int status);
  int document_status() const { return document_status_; }
  // The request |network_id| ends as no load error (it became a download).
  void IgnoreFailure(const std::string& network_id);
  // Whether the failure of |network_id| is the current document's load error.
  bool IsLoadFailure(const std::string& network_id) const;

  // The page's history: entry ids and where the page stands (-1: unknown).
  void SetHistory(std::vector<int> entries, int index);
  bool can_go_back() const { return index_ > 0; }
  bool can_go_forward() const { return index_ >= 0 && index_ + 1 < static_cast<int>(entries_.size()); }
  // The entry |offset| away from the current one (negative: back); false when there is none.
  bool EntryAt(int offset, int* entry) const;

 private:
  std::string document_request_;  // network id of the current document request
  int document_status_ = 0;
  std::vector<std::string> ignored_;                   // network ids, the newest last
  std::map<std::string, std::string> held_documents_;  // network id of each held request
  std::vector<int> entries_;
  int index_ = -1;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_LOAD_TRACKER_H_
