/*
 * Matches the windows that pages ask for with the new targets the engine attaches, oldest with
 * oldest. The two can arrive in either order, so each opener has a queue for both; OnWindowOpen()
 * and OnAttached() add to one and call Pair(), which hands complete pairs to the opener's page. A
 * request whose target does not arrive in time is given up. Ask() has to come before Started(),
 * which waits for its answer. The queues are guarded by |mutex_|, which is let go before a page is
 * called.
 */
#include "libcef/engine/popup_targets.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "libcef/engine/devtools_connection.h"
#include "libcef/engine/engine_page.h"
#include "libcef/engine/json_read.h"

namespace cef_standin {
namespace engine {

namespace {

constexpr unsigned kTargetsTimeoutMs = 10000;
constexpr size_t kRememberedTargets = 4096;

}  // namespace

void PopupTargets::Ask(unsigned deadline_ms) {
  // Set before the command is sent, so that no attach event it causes is missed.
  connection_->SetEventHandler(std::string(),
                               [this](const std::string& method, const Json& params) { OnEvent(method, params); });
  // Shared with the reply's callback, which may run after this method has returned.
  auto answer = std::make_shared<std::promise<std::string> >();
  asked_ = answer->get_future();
  // Only pages: frames and workers of a page are its own business. Every reply comes, an error
  // one when the deadline passes or the connection goes.
  connection_->Send(
      "Target.setAutoAttach",
      Json{{"autoAttach", true},
           {"waitForDebuggerOnStart", true},
           {"flatten", true},
           {"filter", Json::array({Json{{"type", "page"}}})}},
      std::string(), [answer](const Json& reply) { answer->set_value(ReplyError(reply)); }, deadline_ms);
}

bool PopupTargets::Started(std::string* error) {
  // get() below blocks until the reply and uses the future up, so a second call ends here too. An
  // empty error text means success.
  if (!asked_.valid()) {
    *error = "not asked";
    return false;
  }
  *error = asked_.get();
  return error->empty();
}

void PopupTargets::AddPage(const std::string& target_id, std::weak_ptr<EnginePage> page) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Adds the opener or replaces its page, leaving queues it already has. The reference is weak, so
  // this entry does not keep a page alive.
  openers_[target_id].page = std::move(page);
}

void PopupTargets::RemovePage(const std::string& target_id) {
  std::deque<std::shared_ptr<HeldPopup> > orphans;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = openers_.find(target_id);
    if (found == openers_.end())
      return;
    // Taken out under the lock and cancelled after it. Requests still queued go with the entry,
    // and the page is not told of them.
    orphans.swap(found->second.targets);
    openers_.erase(found);
  }
  // Windows of a page that went are never made; their targets must not wait for ever.
  for (std::shared_ptr<HeldPopup>& orphan : orphans)
    orphan->Cancel();
}

bool PopupTargets::OnWindowOpen(const std::string& opener_target, WindowOpenRequest request) {
  size_t unmade = 0;
  unsigned serial = 0;
  std::weak_ptr<EnginePage> opener;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = openers_.find(opener_target);
    if (found == openers_.end())
      return false;
    // Pair() ran after each earlier request, so one still queued has had no target yet. It is
    // given up for the new one and the page hears of it once: with one left over, |unmade| is 1
    // and the queue again holds a single request.
    unmade = found->second.requests.size();
    found->second.requests.clear();
    serial = ++next_serial_;
    found->second.requests.push_back(Asked{serial, std::move(request)});
    opener = found->second.page;
  }
  if (std::shared_ptr<EnginePage> page = opener.lock()) {
    for (size_t i = 0; i < unmade; ++i)
      page->OnWindowDecided();
  }
  Pair(opener_target);
  // The serial ties the timer to this request. If 7 was paired and 8 is queued, the timer of 7
  // finds nothing and leaves 8 alone.
  connection_->RunAfter(kWindowArrivesWithinMs, [this, opener_target, serial] { GiveUp(opener_target, serial); });
  return true;
}

void PopupTargets::GiveUp(const std::string& opener_target, unsigned serial) {
  std::weak_ptr<EnginePage> opener;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = openers_.find(opener_target);
    if (found == openers_.end())
      return;
    std::deque<Asked>& requests = found->second.requests;
    auto asked =
        std::find_if(requests.begin(), requests.end(), [serial](const Asked& a) { return a.serial == serial; });
    if (asked == requests.end())
      return;  // paired, or given up with the page's next window
    requests.erase(asked);
    opener = found->second.page;
  }
  if (std::shared_ptr<EnginePage> page = opener.lock())
    page->OnWindowDecided();
}

int PopupTargets::CountLiveHeld() {
  // Blocks for up to 10 seconds, so the lock is taken only after the reply.
  const Json reply = connection_->SendAndWait("Target.getTargets", Json::object(), std::string(), kTargetsTimeoutMs);
  const Json targets = Array(reply, "/result/targetInfos");
  std::lock_guard<std::mutex> lock(mutex_);
  int live = 0;
  for (const Json& target : targets) {
    const std::string id = target.is_object() ? Text(target, "targetId") : std::string();
    // These ids stay after a window was paired or cancelled, which is how targets that outlived
    // their window are counted.
    for (const std::string& held : held_lately_)
      live += held == id ? 1 : 0;
  }
  return live;
}

void PopupTargets::OnEvent(const std::string& method, const Json& params) {
  if (method == "Target.attachedToTarget")
    OnAttached(params);
}

void PopupTargets::OnAttached(const Json& params) {
  // Sessions that attach to a running target (this runtime's own attachToTarget among them) are
  // none of this: only a new target waits for its debugger.
  const std::string session = Text(params, "sessionId");
  if (session.empty() || !Flag(params, "waitingForDebugger"))
    return;
  const Json info = Object(params, "targetInfo");
  const std::string opener = info.is_object() ? Text(info, "openerId") : std::string();
  const std::string target = info.is_object() ? Text(info, "targetId") : std::string();
  bool ours = false;
  if (!opener.empty() && !target.empty()) {
    std::lock_guard<std::mutex> lock(mutex_);
    ours = openers_.count(opener) != 0;
  }
  // A new page target that no known page opened is also stopped at its start, so it has to be let
  // run.
  if (!ours) {
    Release(session);
    return;
  }
  Hold(opener, target, session);
  Pair(opener);
}

void PopupTargets::Hold(const std::string& opener, const std::string& target_id, const std::string& session) {
  auto popup = std::make_shared<HeldPopup>(target_id, session);
  // The handler holds only a weak reference: a strong one would keep the popup alive after the
  // queue or the page gave it up, and it would not be cancelled.
  std::weak_ptr<HeldPopup> weak = popup;
  connection_->SetEventHandler(session, [weak](const std::string& method, const Json& params) {
    if (std::shared_ptr<HeldPopup> held = weak.lock())
      held->OnEvent(method, params);
  });
  // The engine may send the window's first request before the window runs: it waits here until
  // decided (replayed to the page that adopts the window, or closed with it).
  connection_->Send("Fetch.enable",
                    Json{{"patterns", Json::array({Json{{"urlPattern", "*"}, {"requestStage", "Request"}}})}}, session);
  std::lock_guard<std::mutex> lock(mutex_);
  // Looked up again because OnAttached() let the lock go after its own check. On the early return
  // the lock, declared after |popup|, is released before |popup| is destroyed.
  auto found = openers_.find(opener);
  if (found == openers_.end())
    return;  // the opener went meanwhile: |popup| is cancelled as it goes
  found->second.targets.push_back(popup);
  // The oldest id is forgotten at the limit, which keeps the list from growing without end.
  if (held_lately_.size() == kRememberedTargets)
    held_lately_.pop_front();
  held_lately_.push_back(target_id);
}

void PopupTargets::Release(const std::string& session) {
  // Sent first, while the session still exists to carry it.
  connection_->Send("Runtime.runIfWaitingForDebugger", Json::object(), session);
  connection_->Send("Target.detachFromTarget", Json{{"sessionId", session}});
}

void PopupTargets::Pair(const std::string& opener_target) {
  std::vector<std::shared_ptr<HeldPopup> > popups;
  std::weak_ptr<EnginePage> opener;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = openers_.find(opener_target);
    if (found == openers_.end())
      return;
    Opener& entry = found->second;
    opener = entry.page;
    // Takes pairs while both queues have one: two targets and one request give one pair, and the
    // second target stays held for a later request.
    while (!entry.requests.empty() && !entry.targets.empty()) {
      popups.push_back(std::move(entry.targets.front()));
      entry.targets.pop_front();
      popups.back()->set_request(std::move(entry.requests.front().request));
      entry.requests.pop_front();
    }
  }
  // The pairs are handed over after the lock is released, so a page that calls back into this
  // class does not deadlock.
  std::shared_ptr<EnginePage> page = opener.lock();
  for (std::shared_ptr<HeldPopup>& popup : popups) {
    if (page)
      page->OnPopupRequested(std::move(popup));
    // else the last reference goes here: cancelled
  }
}

}  // namespace engine
}  // namespace cef_standin
