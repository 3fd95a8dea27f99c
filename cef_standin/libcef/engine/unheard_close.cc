/*
 * Lets a waiting target run only after its requests are set to be paused and failed, then closes
 * it once its navigation has ended. Start sends the commands in that order on the target's
 * session; later events reach OnEvent, which fails each paused request or closes the target. The
 * event handler's shared pointer keeps the object alive between events.
 */
#include "libcef/engine/unheard_close.h"

#include <utility>

#include "libcef/engine/devtools_connection.h"
#include "libcef/engine/json_read.h"

namespace cef_standin {
namespace engine {

void UnheardClose::Start(DevToolsConnection& connection,
                         std::string target_id,
                         std::string session,
                         std::vector<Json> paused,
                         bool may_request,
                         std::function<void()> resumed) {
  std::shared_ptr<UnheardClose> close(new UnheardClose(connection, std::move(target_id), session));
  connection.SetEventHandler(
      session, [close](const std::string& method, const Json& params) { close->OnEvent(method, params); });
  // Sent before it runs, on its own session, so both hold before its navigation goes on.
  connection.Send("Fetch.enable",
                  Json{{"patterns", Json::array({Json{{"urlPattern", "*"}, {"requestStage", "Request"}}})}}, session);
  connection.Send("Page.enable", Json::object(), session);
  for (const Json& request : paused)
    close->Fail(request);
  // With nothing held and no request expected, no failed request needs waiting for, so the reply
  // to the run command closes the target. Otherwise a failed request's reply or a loading event
  // does.
  const bool close_when_running = paused.empty() && !may_request;
  connection.Send("Runtime.runIfWaitingForDebugger", Json::object(), session,
                  [close, close_when_running, resumed](const Json&) {
                    if (resumed)
                      resumed();
                    if (close_when_running)
                      close->CloseTarget();
                  });
}

// An empty address or one without a colon counts as able to request, since its scheme is unknown:
// "about:blank" gives "about" and false, "page.html" gives true.
bool UnheardClose::MayRequest(const std::string& url) {
  const std::string scheme = url.substr(0, url.find(':'));
  return url.empty() || scheme.size() == url.size() || scheme == "http" || scheme == "https";
}

UnheardClose::UnheardClose(DevToolsConnection& connection, std::string target_id, std::string session)
    : connection_(connection), target_id_(std::move(target_id)), session_(std::move(session)) {}

void UnheardClose::OnEvent(const std::string& method, const Json& params) {
  if (method == "Fetch.requestPaused") {
    Fail(params);
  } else if (method == "Page.frameStoppedLoading" || method == "Page.loadEventFired") {
    CloseTarget();
  } else if (method == "Target.detachedFromTarget" || method == "Inspector.targetCrashed") {
    connection_.RemoveEventHandler(session_);  // the last hold on this object
  }
}

void UnheardClose::Fail(const Json& paused) {
  // The reply may come after the event handler is gone, so the callback holds its own reference.
  std::shared_ptr<UnheardClose> self = shared_from_this();
  connection_.Send("Fetch.failRequest",
                   Json{{"requestId", Text(paused, "requestId")}, {"errorReason", "BlockedByClient"}}, session_,
                   [self](const Json&) { self->CloseTarget(); });
}

void UnheardClose::CloseTarget() {
  // Several replies and events can each ask for the close; the exchange lets just the first one
  // send it.
  if (!closing_.exchange(true))
    connection_.Send("Target.closeTarget", Json{{"targetId", target_id_}});
}

}  // namespace engine
}  // namespace cef_standin
