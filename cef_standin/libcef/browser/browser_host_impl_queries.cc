// The page's router: queries from the page's script side reach the client as
// the renderer's process messages, and the router's answers go back into the
// script context that asked (QueryContexts). The runtime plays the renderer's
// part: when a context that sent queries goes (a new document, the browser's
// close) it cancels them, as the renderer's router does when its context is
// released.
#include "libcef/browser/browser_host_impl.h"

#include "libcef/browser/page_queries.h"
#include "libcef/engine/query_bridge.h"

namespace cef_standin {

void BrowserHostImpl::OnPageQuery(const engine::event::Query& event) {
  CefRefPtr<CefProcessMessage> message = PageQueries::FromPage(event.payload, event.context_id);
  if (!message || close_.window_closing())
    return;  // only the page's own script side sends, and never this
  queries_.Asked(event.context_id);
  DeliverToClient(message);
}

void BrowserHostImpl::OnScriptContextReleased(int context_id) {
  for (int released : queries_.Release(context_id))
    DeliverToClient(PageQueries::CancelAll(released));
}

bool BrowserHostImpl::DeliverToClient(CefRefPtr<CefProcessMessage> message) {
  CefRefPtr<CefClient> owner = client();
  return owner && owner->OnProcessMessageReceived(this, PID_RENDERER, message);
}

void BrowserHostImpl::FlushQueryAnswers() {
  for (const auto& context : queries_.TakeAnswers()) {
    if (page_)
      page_->EvaluateInContext(engine::QueryBridge::AnswerScript(context.second), context.first);
  }
}

}  // namespace cef_standin
