#include "libcef/engine/held_popup.h"

#include <utility>

#include "libcef/engine/engine_host.h"

namespace cef_standin {
namespace engine {

HeldPopup::HeldPopup(std::string target_id, std::string session, bool opener_reachable)
    : target_id_(std::move(target_id)), session_(std::move(session)), opener_reachable_(opener_reachable) {}

HeldPopup::~HeldPopup() {
  Cancel();
}

void HeldPopup::OnEvent(const std::string& method, const Json& params) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (method == "Fetch.requestPaused")
    paused_.push_back(params);
  else if (method == "Target.detachedFromTarget" || method == "Inspector.targetCrashed")
    gone_ = true;
}

void HeldPopup::set_on_resumed(std::function<void()> resumed) {
  std::lock_guard<std::mutex> lock(mutex_);
  on_resumed_ = std::move(resumed);
}

bool HeldPopup::gone() {
  std::lock_guard<std::mutex> lock(mutex_);
  return gone_;
}

bool HeldPopup::Adopt(std::string* session, std::vector<Json>* paused, std::function<void()>* resumed) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (decided_ || gone_)
    return false;
  decided_ = true;
  *session = session_;
  paused->swap(paused_);
  resumed->swap(on_resumed_);
  return true;
}

void HeldPopup::Cancel() {
  std::function<void()> resumed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (decided_)
      return;
    decided_ = true;
    resumed.swap(on_resumed_);
  }
  EngineHost* host = EngineHost::Current();
  if (!host) {
    if (resumed)
      resumed();  // no engine, nothing waits
    return;
  }
  host->connection().RemoveEventHandler(session_);
  CloseUnheard(host->connection(), target_id_, session_, std::move(resumed));
}

void HeldPopup::CloseUnheard(DevToolsConnection& connection,
                             const std::string& target_id,
                             const std::string& session,
                             std::function<void()> resumed) {
  // A target closed while it waits for its debugger leaves its opener waiting for ever, so it is
  // resumed first; its own navigation, held until then, is replaced by a blank page, so that no
  // request of it leaves the engine (a request held by Fetch would go on as the target closes).
  DevToolsConnection* engine = &connection;  // outlives every reply: they fail before it goes
  connection.Send("Page.navigate", Json{{"url", "about:blank"}}, session,
                  [engine, target_id, session, resumed](const Json&) {
                    // Closed only once running: a target closed first never answers, and its
                    // opener would not hear that it went on.
                    engine->Send("Runtime.runIfWaitingForDebugger", Json::object(), session,
                                 [engine, target_id, resumed](const Json&) {
                                   if (resumed)
                                     resumed();
                                   engine->Send("Target.closeTarget", Json{{"targetId", target_id}});
                                 });
                  });
}

}  // namespace engine
}  // namespace cef_standin
