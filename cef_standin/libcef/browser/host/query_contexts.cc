/*
 * Gathers answers per script context for delivery in one batch. Asked registers a context,
 * QueueAnswer accepts answers for registered ones and posts the flush, and TakeAnswers empties the
 * batch.
 */
#include "libcef/browser/host/query_contexts.h"

#include <utility>

namespace cef_standin {

QueryContexts::QueryContexts(PostFlush post_flush) : post_flush_(std::move(post_flush)) {}

void QueryContexts::Asked(int context_id) {
  contexts_.insert(context_id);
}

std::vector<int> QueryContexts::Release(int context_id) {
  std::vector<int> released;
  for (auto it = contexts_.begin(); it != contexts_.end();) {
    if (context_id != -1 && *it != context_id) {
      ++it;
      continue;
    }
    released.push_back(*it);
    answers_.erase(*it);
    it = contexts_.erase(it);
  }
  return released;
}

void QueryContexts::QueueAnswer(int context_id, const engine::Json& answer) {
  if (!contexts_.count(context_id))
    return;  // nobody waits
  answers_[context_id].push_back(answer);
  // Three answers before the flush runs post it once; after a failed post the flag stays false, so
  // the next answer tries again.
  if (!flush_posted_)
    flush_posted_ = post_flush_();
}

std::map<int, engine::Json> QueryContexts::TakeAnswers() {
  flush_posted_ = false;
  std::map<int, engine::Json> answers;
  answers.swap(answers_);
  return answers;
}

}  // namespace cef_standin
