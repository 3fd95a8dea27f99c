/*
 * Keeps a popup's target and its paused requests until exactly one decision is made. OnEvent
 * gathers what the session reports; then Adopt moves it all to a new owner, or Cancel passes it to
 * UnheardClose. The decided_ flag, guarded by the mutex, lets only the first of them act, so the
 * destructor's Cancel does nothing after an adoption.
 */
#include "libcef/engine/held_popup.h"

#include <utility>

#include "libcef/engine/engine_host.h"
#include "libcef/engine/unheard_close.h"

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

// Does not test gone_: the opener's callback still has to be passed on when the target has
// vanished.
void HeldPopup::Cancel() {
  std::function<void()> resumed;
  std::vector<Json> paused;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (decided_)
      return;
    decided_ = true;
    resumed.swap(on_resumed_);
    paused.swap(paused_);
  }
  // Reached with the mutex released, so a callback may call back into this object without
  // deadlock.
  EngineHost* host = EngineHost::Current();
  if (!host) {
    if (resumed)
      resumed();  // no engine, nothing waits
    return;
  }
  UnheardClose::Start(host->connection(), target_id_, session_, std::move(paused),
                      UnheardClose::MayRequest(request_.url), std::move(resumed));
}

}  // namespace engine
}  // namespace cef_standin
