#include "libcef/engine/held_popup.h"

#include <utility>

#include "libcef/engine/engine_host.h"

namespace cef_standin {
namespace engine {

HeldPopup::HeldPopup(std::string target_id, std::string session)
    : target_id_(std::move(target_id)), session_(std::move(session)) {}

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

bool HeldPopup::gone() {
  std::lock_guard<std::mutex> lock(mutex_);
  return gone_;
}

bool HeldPopup::Adopt(std::string* session, std::vector<Json>* paused) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (decided_ || gone_)
    return false;
  decided_ = true;
  *session = session_;
  paused->swap(paused_);
  return true;
}

void HeldPopup::Cancel() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (decided_)
      return;
    decided_ = true;
  }
  EngineHost* host = EngineHost::Current();
  if (!host)
    return;
  host->connection().RemoveEventHandler(session_);
  CloseUnheard(host->connection(), target_id_, session_);
}

void HeldPopup::CloseUnheard(DevToolsConnection& connection, const std::string& target_id, const std::string& session) {
  // A target closed while it waits for its debugger leaves its opener waiting for ever; resumed
  // first, once its requests are held where no server sees them (the engine answers Fetch.enable
  // when they are), it lets the opener go.
  DevToolsConnection* engine = &connection;  // outlives every reply: they fail before it goes
  connection.Send("Fetch.enable",
                  Json{{"patterns", Json::array({Json{{"urlPattern", "*"}, {"requestStage", "Request"}}})}}, session,
                  [engine, target_id, session](const Json&) {
                    engine->Send("Runtime.runIfWaitingForDebugger", Json::object(), session);
                    engine->Send("Target.closeTarget", Json{{"targetId", target_id}});
                  });
}

}  // namespace engine
}  // namespace cef_standin
