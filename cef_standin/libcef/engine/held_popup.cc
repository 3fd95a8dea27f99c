#include "libcef/engine/held_popup.h"

#include <utility>

#include "libcef/engine/engine_host.h"

namespace cef_standin {
namespace engine {

HeldPopup::HeldPopup(std::string target_id, std::string session, WindowOpenRequest request)
    : target_id_(std::move(target_id)),
      session_(std::move(session)),
      request_(std::move(request)) {}

HeldPopup::~HeldPopup() {
  Cancel();
}

void HeldPopup::MarkGone() {
  std::lock_guard<std::mutex> lock(mutex_);
  gone_ = true;
}

bool HeldPopup::gone() {
  std::lock_guard<std::mutex> lock(mutex_);
  return gone_;
}

bool HeldPopup::Adopt(std::string* session) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (decided_ || gone_)
    return false;
  decided_ = true;
  *session = session_;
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
  // first, with its document request held where no server sees it, it lets the opener go.
  connection.Send("Fetch.enable",
                  Json{{"patterns", Json::array({Json{{"urlPattern", "*"}, {"requestStage", "Request"}}})}}, session);
  connection.Send("Runtime.runIfWaitingForDebugger", Json::object(), session);
  connection.Send("Target.closeTarget", Json{{"targetId", target_id}});
}

}  // namespace engine
}  // namespace cef_standin
