// The page's script contexts that sent queries to the router, and the
// router's answers waiting to go back to them. A burst of answers goes to
// each context as one script (a flush posted once for the burst); a context
// that goes takes its waiting answers along, and its queries are cancelled
// by whoever released it. UI thread.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_HOST_QUERY_CONTEXTS_H_
#define CEF_STANDIN_LIBCEF_BROWSER_HOST_QUERY_CONTEXTS_H_
#pragma once

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "libcef/engine/json.h"

namespace cef_standin {

class QueryContexts {
 public:
  // Posts the flush of the waiting answers; false when it could not be posted.
  using PostFlush = std::function<bool()>;

  explicit QueryContexts(PostFlush post_flush);

  // Script context |context_id| sent a query.
  void Asked(int context_id);
  // Context |context_id| is gone (-1: every context): those of them that had asked, whose
  // queries are to be cancelled.
  std::vector<int> Release(int context_id);
  // An answer for |context_id|; dropped when that context is gone or never asked.
  void QueueAnswer(int context_id, const engine::Json& answer);
  // The posted flush: the answers waiting, as a list per context.
  std::map<int, engine::Json> TakeAnswers();

 private:
  const PostFlush post_flush_;
  std::set<int> contexts_;
  std::map<int, engine::Json> answers_;
  bool flush_posted_ = false;

  QueryContexts(const QueryContexts&) = delete;
  QueryContexts& operator=(const QueryContexts&) = delete;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_HOST_QUERY_CONTEXTS_H_
