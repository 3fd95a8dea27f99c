// The page's router: queries from the page's script side reach the client as
// the renderer's process messages, and the router's answers go back into the
// script context that asked. The runtime plays the renderer's part: when a
// context that sent queries goes (a new document, the browser's close) it
// cancels them, as the renderer's router does when its context is released.
#include "libcef/browser/browser_host_impl.h"

#include "libcef/browser/page_queries.h"
#include "libcef/engine/query_bridge.h"
#include "libcef/threads/task_queue.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {

void BrowserHostImpl::OnPageQuery(const engine::PageEvent& event) {
  CefRefPtr<CefProcessMessage> message = PageQueries::FromPage(event.text, event.status);
  if (!message || close_state_ != CloseState::kNone)
    return;  // only the page's own script side sends, and never this
  query_contexts_.insert(event.status);
  DeliverToClient(message);
}

void BrowserHostImpl::OnScriptContextReleased(int context_id) {
  for (auto it = query_contexts_.begin(); it != query_contexts_.end();) {
    if (context_id != -1 && *it != context_id) {
      ++it;
      continue;
    }
    const int released = *it;
    it = query_contexts_.erase(it);
    query_answers_.erase(released);
    DeliverToClient(PageQueries::CancelAll(released));
  }
}

bool BrowserHostImpl::DeliverToClient(CefRefPtr<CefProcessMessage> message) {
  CefRefPtr<CefClient> owner = client();
  return owner && owner->OnProcessMessageReceived(this, PID_RENDERER, message);
}

void BrowserHostImpl::QueueQueryAnswer(int context_id, const engine::Json& answer) {
  if (!query_contexts_.count(context_id))
    return;  // that context is gone (or never asked): nobody waits
  query_answers_[context_id].push_back(answer);
  if (answers_flush_posted_)
    return;
  // A burst of answers goes to the page as one script per context.
  CefRefPtr<BrowserHostImpl> self = this;
  answers_flush_posted_ =
      ThreadRegistry::Get().Post(TID_UI, new FunctionTask([self] { self->FlushQueryAnswers(); }), 0);
}

void BrowserHostImpl::FlushQueryAnswers() {
  answers_flush_posted_ = false;
  std::map<int, engine::Json> answers;
  answers.swap(query_answers_);
  for (const auto& context : answers) {
    if (page_)
      page_->EvaluateInContext(engine::QueryBridge::AnswerScript(context.second), context.first);
  }
}

}  // namespace cef_standin
