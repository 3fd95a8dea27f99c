// Browser side of the query router.
//
// Messages from the page, named js_query_function + "Msg":
//   [context_id:int, request_id:int, request:string, persistent:bool,
//    frame_id_low:int, frame_id_high:int]   (the frame id is optional)
// and js_cancel_function + "Msg":
//   [context_id:int, request_id:int]        (request_id -1: all of the context)
// Answers, named js_query_function + "Msg", sent to the renderer:
//   [context_id, request_id, true, response]
//   [context_id, request_id, false, error_code, error_message]
#include "include/wrapper/cef_message_router.h"

#include <algorithm>
#include <list>
#include <vector>

#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"
#include "libcef_dll/standin_abi.h"

namespace {

// Sent to the page when no registered handler takes a query.
constexpr int kNotHandledErrorCode = -1;
const char kNotHandledErrorMessage[] = "The query was not handled";

class RouterImpl;

// The answer channel of one query. It forgets its router when the query ends
// or the router goes, so late answers are dropped.
class QueryCallback : public CefMessageRouterBrowserSide::Callback {
 public:
  // Holds a plain pointer, not a reference, so the router has to call Detach before it drops the
  // query or goes away itself.
  QueryCallback(RouterImpl* router, int64 query_id) : router_(router), query_id_(query_id) {}

  void Detach() { router_ = nullptr; }

  void Success(const CefString& response) override;
  void Failure(int error_code, const CefString& error_message) override;

 private:
  RouterImpl* router_;  // UI thread only
  const int64 query_id_;

  IMPLEMENT_REFCOUNTING(QueryCallback);
};

// One query that a handler has been offered or has accepted. The browser, frame and callback are
// kept alive by the entry; the handler is a raw pointer, so it must stay valid until RemoveHandler
// or until its queries have ended.
struct PendingQuery {
  CefRefPtr<CefBrowser> browser;
  CefRefPtr<CefFrame> frame;
  CefMessageRouterBrowserSide::Handler* handler;
  // Unique within the router, unlike request_id, which comes from the page and is only matched
  // together with a browser and a context.
  int64 query_id;
  int context_id;
  int request_id;
  // A persistent query stays pending after a success and can be answered many times.
  bool persistent;
  CefRefPtr<QueryCallback> callback;
};

class RouterImpl : public CefMessageRouterBrowserSide {
 public:
  // With the default names the messages are "cefQueryMsg" and "cefQueryCancelMsg".
  explicit RouterImpl(const CefMessageRouterConfig& config)
      : query_message_(config.js_query_function.ToString() + "Msg"),
        cancel_message_(config.js_cancel_function.ToString() + "Msg") {}

  bool AddHandler(Handler* handler, bool first) override {
    // A handler is registered at most once, otherwise it would be offered the same query twice.
    if (!handler || std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end())
      return false;
    // The list order is the order in which handlers are asked, so |first| gives this one
    // precedence over those present.
    if (first)
      handlers_.push_front(handler);
    else
      handlers_.push_back(handler);
    return true;
  }

  bool RemoveHandler(Handler* handler) override {
    auto found = std::find(handlers_.begin(), handlers_.end(), handler);
    if (!handler || found == handlers_.end())
      return false;
    // The handler is told of its open queries while it is still registered; afterwards no pending
    // entry points to it, and its owner may delete it.
    CancelMatching(nullptr, handler, nullptr);
    handlers_.erase(found);
    return true;
  }

  void CancelPending(CefRefPtr<CefBrowser> browser, Handler* handler) override {
    CancelMatching(browser, handler, nullptr);
  }

  int GetPendingCount(CefRefPtr<CefBrowser> browser, Handler* handler) override {
    int count = 0;
    // Counts with the same filter as CancelPending: null for both arguments counts all the pending
    // queries.
    for (const PendingQuery& query : pending_) {
      if (Matches(query, browser, handler, nullptr))
        ++count;
    }
    return count;
  }

  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override { CancelMatching(browser, nullptr, nullptr); }

  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser) override { CancelMatching(browser, nullptr, nullptr); }

  void OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) override {
    // A navigation of the main frame replaces the whole page, so queries from its subframes end
    // too. A subframe ends only its own, and a null frame ends nothing.
    if (frame && frame->IsMain())
      CancelMatching(browser, nullptr, nullptr);
    else if (frame)
      CancelMatching(browser, nullptr, frame);
  }

  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override {
    if (!browser || !message)
      return false;
    std::string name = message->GetName().ToString();
    if (name == query_message_)
      return OnQueryMessage(browser, message->GetArgumentList());
    if (name == cancel_message_)
      return OnCancelMessage(browser, message->GetArgumentList());
    // False leaves messages with other names to the caller's own handling.
    return false;
  }

  // From QueryCallback, on the UI thread.
  void Answer(int64 query_id, bool success, const CefString& response, int error_code, const CefString& error_message) {
    // Looked up by id rather than by pointer, because the entry may have been canceled before the
    // answer came; such an answer is dropped.
    auto found = std::find_if(pending_.begin(), pending_.end(),
                              [query_id](const PendingQuery& q) { return q.query_id == query_id; });
    if (found == pending_.end())
      return;
    // A copy, because the erase below destroys the entry while its browser and ids are still
    // needed for sending. It also keeps the callback alive.
    PendingQuery query = *found;
    // A failure ends any query, a success only a non-persistent one. A persistent query answered
    // with success three times sends three messages and stays pending until a failure or a cancel.
    if (!success || !query.persistent) {
      query.callback->Detach();
      pending_.erase(found);
    }
    if (success)
      SendSuccess(query.browser, query.context_id, query.request_id, response);
    else
      SendFailure(query.browser, query.context_id, query.request_id, error_code, error_message);
  }

 protected:
  // Handlers get no OnQueryCanceled here; their callbacks are only cut off, so that one they still
  // hold does not reach a deleted router.
  ~RouterImpl() override {
    for (PendingQuery& query : pending_)
      query.callback->Detach();
  }

 private:
  static bool SameBrowser(CefRefPtr<CefBrowser> a, CefRefPtr<CefBrowser> b) {
    return a->GetIdentifier() == b->GetIdentifier();
  }

  // Null arguments are wildcards and the others must all hold: a browser alone matches each of its
  // queries, a browser and a handler only those this handler has in it. A query without a frame
  // does not match when a frame is asked for.
  static bool Matches(const PendingQuery& query,
                      CefRefPtr<CefBrowser> browser,
                      Handler* handler,
                      CefRefPtr<CefFrame> frame) {
    if (browser && !SameBrowser(query.browser, browser))
      return false;
    if (handler && query.handler != handler)
      return false;
    return !frame || (query.frame && query.frame->GetIdentifier() == frame->GetIdentifier());
  }

  // Ends the matching queries and tells their handlers.
  void CancelMatching(CefRefPtr<CefBrowser> browser, Handler* handler, CefRefPtr<CefFrame> frame) {
    // Done in two passes: entries leave pending_ first and handlers are called afterwards. A
    // handler may start or cancel queries from OnQueryCanceled, which would disturb a walk over
    // the live list.
    std::vector<PendingQuery> canceled;
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (Matches(*it, browser, handler, frame)) {
        it->callback->Detach();
        canceled.push_back(*it);
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
    for (PendingQuery& query : canceled)
      query.handler->OnQueryCanceled(query.browser, query.frame, query.query_id);
  }

  bool OnQueryMessage(CefRefPtr<CefBrowser> browser, CefRefPtr<CefListValue> args) {
    // Four arguments are the minimum; the frame id is read only when both of its halves are
    // present.
    if (!args || args->GetSize() < 4)
      return false;
    int context_id = args->GetInt(0);
    int request_id = args->GetInt(1);
    CefString request = args->GetString(2);
    bool persistent = args->GetBool(3);
    CefRefPtr<CefFrame> frame;
    // The 64-bit id travels as two ints, low half first: 5 and 1 make 4294967301, that is 1 *
    // 4294967296 + 5.
    if (args->GetSize() >= 6)
      frame = browser->GetFrame(CefInt64Set(args->GetInt(4), args->GetInt(5)));
    // Reached without a frame id, or when the browser no longer knows that frame.
    if (!frame)
      frame = browser->GetMainFrame();

    // Counts up from 1, and the same id is offered to each handler in turn.
    int64 query_id = ++last_query_id_;
    std::list<Handler*> handlers = handlers_;  // a handler may change the list
    for (Handler* handler : handlers) {
      CefRefPtr<QueryCallback> callback = new QueryCallback(this, query_id);
      // Entered before OnQuery is called, because a handler may answer from inside it: Answer has
      // to find the entry then, or the response would be lost.
      pending_.push_back(PendingQuery{browser, frame, handler, query_id, context_id, request_id, persistent, callback});
      if (handler->OnQuery(browser, frame, query_id, request, persistent, callback.get()))
        return true;
      // The handler declined. Its callback is cut off and its entry removed before the next
      // handler is asked, so the id belongs to one handler at a time.
      callback->Detach();
      pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                    [query_id](const PendingQuery& q) { return q.query_id == query_id; }),
                     pending_.end());
    }
    // Still counts as handled: the message was a query, and the page gets error -1 instead of
    // waiting forever.
    SendFailure(browser, context_id, request_id, kNotHandledErrorCode, kNotHandledErrorMessage);
    return true;
  }

  bool OnCancelMessage(CefRefPtr<CefBrowser> browser, CefRefPtr<CefListValue> args) {
    if (!args || args->GetSize() < 2)
      return false;
    int context_id = args->GetInt(0);
    int request_id = args->GetInt(1);
    std::vector<PendingQuery> canceled;
    for (auto it = pending_.begin(); it != pending_.end();) {
      // Context ids are compared only within the sending browser. Context 7 with request 3 cancels
      // that one query; context 7 with -1 cancels all queries of context 7.
      bool match = SameBrowser(it->browser, browser) && it->context_id == context_id &&
                   (request_id == -1 || it->request_id == request_id);
      if (match) {
        // Detached before the handler is told, so an answer given from OnQueryCanceled is dropped.
        it->callback->Detach();
        canceled.push_back(*it);
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
    for (PendingQuery& query : canceled)
      query.handler->OnQueryCanceled(query.browser, query.frame, query.query_id);
    return true;
  }

  void SendSuccess(CefRefPtr<CefBrowser> browser, int context_id, int request_id, const CefString& response) {
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(query_message_);
    if (!message)
      return;
    CefRefPtr<CefListValue> args = message->GetArgumentList();
    args->SetInt(0, context_id);
    args->SetInt(1, request_id);
    // The flag at index 2 decides how the rest is read: after true comes the response, after false
    // an error code and its text.
    args->SetBool(2, true);
    args->SetString(3, response);
    browser->SendProcessMessage(PID_RENDERER, message);
  }

  void SendFailure(CefRefPtr<CefBrowser> browser,
                   int context_id,
                   int request_id,
                   int error_code,
                   const CefString& error_message) {
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(query_message_);
    if (!message)
      return;
    CefRefPtr<CefListValue> args = message->GetArgumentList();
    args->SetInt(0, context_id);
    args->SetInt(1, request_id);
    args->SetBool(2, false);
    args->SetInt(3, error_code);
    args->SetString(4, error_message);
    browser->SendProcessMessage(PID_RENDERER, message);
  }

  const std::string query_message_;
  const std::string cancel_message_;
  // Neither list has a lock; QueryCallback moves answers to the UI thread, and the other calls
  // must come from there too.
  std::list<Handler*> handlers_;
  std::list<PendingQuery> pending_;
  int64 last_query_id_ = 0;
};

void QueryCallback::Success(const CefString& response) {
  // Off the UI thread the call posts itself and runs again there. The bound task holds a reference
  // to this callback, so it outlives a handler that lets go of it at once.
  if (!CefCurrentlyOn(TID_UI)) {
    CefPostTask(TID_UI, base::Bind(&QueryCallback::Success, this, response));
    return;
  }
  // Tested only after the change of thread, since the query may have been canceled while the task
  // was queued.
  if (router_)
    router_->Answer(query_id_, true, response, 0, CefString());
}

void QueryCallback::Failure(int error_code, const CefString& error_message) {
  // Takes the same route as Success, because router_ may be read on the UI thread only.
  if (!CefCurrentlyOn(TID_UI)) {
    CefPostTask(TID_UI, base::Bind(&QueryCallback::Failure, this, error_code, error_message));
    return;
  }
  if (router_)
    router_->Answer(query_id_, false, CefString(), error_code, error_message);
}

}  // namespace

CefMessageRouterConfig::CefMessageRouterConfig()
    : js_query_function("cefQuery"), js_cancel_function("cefQueryCancel") {}

CefRefPtr<CefMessageRouterBrowserSide> CefMessageRouterBrowserSide::Create(const CefMessageRouterConfig& config) {
  // Equal names would give both messages one name, and OnProcessMessageReceived, which tests for
  // queries first, would take each cancel for a query.
  if (config.js_query_function.empty() || config.js_cancel_function.empty() ||
      config.js_query_function == config.js_cancel_function)
    return nullptr;
  return new RouterImpl(config);
}

namespace {

// Tells the runtime while it lives, so that pages set up meanwhile get the query functions.
class RendererSideImpl : public CefMessageRouterRendererSide {
 public:
  explicit RendererSideImpl(const CefMessageRouterConfig& config)
      : answer_name_(config.js_query_function.ToString() + "Msg") {
    // Paired with the 0 sent by the destructor, so each living object accounts for one call.
    cef_standin_message_router_renderer_side(1);
  }
  ~RendererSideImpl() override { cef_standin_message_router_renderer_side(0); }

  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> /*browser*/,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override {
    // Only claims the answer messages, so the application does not treat them as its own; the
    // contents are not read here.
    return source_process == PID_BROWSER && message && message->GetName().ToString() == answer_name_;
  }

 private:
  const std::string answer_name_;
};

}  // namespace

// The page's functions keep their default names in this runtime: another configuration is refused.
CefRefPtr<CefMessageRouterRendererSide> CefMessageRouterRendererSide::Create(const CefMessageRouterConfig& config) {
  // Compared with a default-constructed configuration, so the names stay defined in one place.
  const CefMessageRouterConfig defaults;
  if (config.js_query_function != defaults.js_query_function ||
      config.js_cancel_function != defaults.js_cancel_function)
    return nullptr;
  return new RendererSideImpl(config);
}
