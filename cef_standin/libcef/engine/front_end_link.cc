#include "libcef/engine/front_end_link.h"

#include "libcef/engine/devtools_connection.h"
#include "libcef/engine/json_read.h"

namespace cef_standin {
namespace engine {

namespace {

// The front end asks at once once its page loaded; a connection that says nothing goes.
constexpr unsigned kUpgradeWaitMs = 5000;
constexpr unsigned kAttachWaitMs = 10000;
// The front end long-polls (computed style updates, a console promise): its commands wait as long
// as it is connected, bounded all the same; its detach fails what is left.
constexpr unsigned kFrontEndReplyWaitMs = 30 * 60 * 1000;

// The front end reaches its page and what it attaches below it, as through the page's own
// socket: of the Target domain only what works below a page (the session here is the
// runtime's, which could reach every target of the engine).
bool MayAsk(const std::string& method) {
  if (method.compare(0, 7, "Target.") != 0)
    return true;
  for (const char* allowed :
       {"Target.setAutoAttach", "Target.autoAttachRelated", "Target.detachFromTarget", "Target.getTargetInfo"}) {
    if (method == allowed)
      return true;
  }
  return false;
}

}  // namespace

FrontEndLink::FrontEndLink(DevToolsConnection* engine, SOCKET accepted) : engine_(engine) {
  socket_.Accept(accepted);
}

FrontEndLink::~FrontEndLink() {
  End();
  if (thread_.joinable()) {
    if (thread_.get_id() == std::this_thread::get_id())
      thread_.detach();  // the last reference went with a reply on the link's own thread
    else
      thread_.join();
  }
}

void FrontEndLink::Start(InspectionOfPath inspection_of_path) {
  thread_ = std::thread([this, inspection_of_path] { Run(inspection_of_path); });
}

void FrontEndLink::End() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
  }
  attach_changed_.notify_all();
  socket_.Shutdown();
}

std::string FrontEndLink::path() {
  std::lock_guard<std::mutex> lock(mutex_);
  return path_;
}

void FrontEndLink::Run(const InspectionOfPath& inspection_of_path) {
  std::string target;
  std::string error;
  const bool upgraded = socket_.AnswerUpgrade(
      [&](const std::string& path) {
        Inspection inspection = inspection_of_path(path);
        target = inspection.target;
        std::lock_guard<std::mutex> lock(mutex_);
        path_ = target.empty() ? std::string() : path;
        inspected_url_ = std::move(inspection.inspected_url);
        return !target.empty();
      },
      kUpgradeWaitMs, &error);
  if (upgraded) {
    writer_.Start([this](const std::string& text) { return socket_.SendText(text); });
    if (Attach(target)) {
      std::string text;
      while (socket_.Receive(&text))
        FromFrontEnd(text);
      Detach();
    }
    socket_.Shutdown();
    writer_.Stop();
  }
  finished_ = true;
}

// Waits for the answer here, not in the connection: End() (from the owner, which then joins
// this thread on the UI thread) must not wait for an engine that is slow to answer.
bool FrontEndLink::Attach(const std::string& target) {
  std::weak_ptr<FrontEndLink> weak = weak_from_this();
  DevToolsConnection* engine = engine_;
  engine_->Send(
      "Target.attachToTarget", Json{{"targetId", target}, {"flatten", true}}, std::string(),
      [weak, engine](const Json& reply) {
        const std::string session = Text(reply, "/result/sessionId");
        if (std::shared_ptr<FrontEndLink> link = weak.lock())
          link->Attached(session);
        else if (!session.empty())
          engine->Send("Target.detachFromTarget", Json{{"sessionId", session}});
      },
      kAttachWaitMs);
  std::string session;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    attach_changed_.wait(lock, [this] { return ended_ || attach_answered_; });
    session = session_;
  }
  if (session.empty())
    return false;  // the page went meanwhile, or the link ended first
  Follow(session);
  return true;
}

void FrontEndLink::Attached(const std::string& session) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    attach_answered_ = true;
    if (!ended_) {
      session_ = session;
      attach_changed_.notify_all();
      return;
    }
  }
  if (!session.empty())  // the link ended before the answer: nobody will detach it
    engine_->Send("Target.detachFromTarget", Json{{"sessionId", session}});
}

void FrontEndLink::Follow(const std::string& session) {
  std::weak_ptr<FrontEndLink> weak = weak_from_this();
  engine_->SetEventHandler(session, [weak, session](const std::string& method, const Json& params) {
    if (std::shared_ptr<FrontEndLink> link = weak.lock())
      link->FromEngine(session, method, params);
  });
}

void FrontEndLink::Detach() {
  std::string session;
  std::map<std::string, std::string> below;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    session.swap(session_);
    below.swap(parents_);
  }
  for (const auto& child : below)
    engine_->RemoveEventHandler(child.first);
  if (session.empty())
    return;
  engine_->RemoveEventHandler(session);
  engine_->Send("Target.detachFromTarget", Json{{"sessionId", session}});  // its sessions below go with it
}

void FrontEndLink::FromFrontEnd(const std::string& text) {
  const Json message = ParseMessage(text);
  const int id = Int(message, "id", 0);
  const std::string method = Text(message, "method");
  if (id <= 0 || method.empty())
    return;  // not a command: ignored
  const std::string below = Text(message, "sessionId");
  std::string session;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    session = below.empty() ? session_ : (parents_.count(below) ? below : std::string());
  }
  if (session.empty() || !MayAsk(method)) {
    // Only the page and the sessions the front end attached below it are reachable.
    Json refusal = {{"id", id}, {"error", {{"code", -32001}, {"message", "Session with given id not found."}}}};
    if (!below.empty())
      refusal["sessionId"] = below;
    ToFrontEnd(refusal);
    return;
  }
  std::weak_ptr<FrontEndLink> weak = weak_from_this();
  engine_->Send(
      method, Object(message, "params"), session,
      [weak, id, below, method](const Json& reply) {
        std::shared_ptr<FrontEndLink> link = weak.lock();
        if (!link)
          return;
        Json answer = {{"id", id}};
        if (reply.contains("result"))
          answer["result"] = reply["result"];
        else
          answer["error"] = Object(reply, "error");
        if (!below.empty())
          answer["sessionId"] = below;
        else if (method == "Page.getResourceTree")
          link->TellInspectedUrl(Text(reply, "/result/frameTree/frame/url"));
        link->ToFrontEnd(answer);
      },
      kFrontEndReplyWaitMs);
}

void FrontEndLink::FromEngine(const std::string& session, const std::string& method, const Json& params) {
  const bool detached = method == "Target.detachedFromTarget";
  std::string told_by;  // the session the front end hears the event from; empty: the page's own
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (session != session_) {
      auto parent = parents_.find(session);
      if (parent == parents_.end())
        return;  // no longer followed
      // A detach is delivered under the session it ends; the front end hears it from above.
      told_by = detached ? parent->second : session;
      if (detached)
        parents_.erase(parent);
      if (told_by == session_)
        told_by.clear();
    } else if (detached) {
      told_by = session;  // the page itself went
    }
  }
  if (detached && told_by == session) {
    End();  // the front end sees its connection close, as with the page's own socket
    return;
  }
  if (detached)
    engine_->RemoveEventHandler(session);
  if (method == "Target.attachedToTarget") {
    const std::string child = Text(params, "sessionId");
    if (!child.empty()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        parents_[child] = session;
      }
      Follow(child);
    }
  }
  if (method == "Page.frameNavigated" && told_by.empty() && Text(params, "/frame/parentId").empty())
    TellInspectedUrl(Text(params, "/frame/url"));
  Json event = {{"method", method}, {"params", params}};
  if (!told_by.empty())
    event["sessionId"] = told_by;
  ToFrontEnd(event);
}

void FrontEndLink::TellInspectedUrl(const std::string& url) {
  InspectedUrl tell;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tell = inspected_url_;
  }
  if (tell && !url.empty())
    tell(url);
}

void FrontEndLink::ToFrontEnd(const Json& message) {
  // A front end that stopped reading is let go, not waited for.
  if (!writer_.Post(message.dump(-1, ' ', false, Json::error_handler_t::replace)))
    End();
}

}  // namespace engine
}  // namespace cef_standin
