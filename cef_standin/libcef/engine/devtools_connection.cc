/*
 * Carries DevTools protocol messages over one transport: a request is numbered, filed in the
 * pending map if it wants a reply, and queued for the writer; its answer, failure or expiry takes
 * the entry out and calls the reply. One thread reads and dispatches answers and events, another
 * expires overdue requests and runs timed tasks. mutex_ guards the maps and flags and is released
 * before a reply, handler or task runs, since these may call back in. Open comes first; Close ends
 * the threads.
 */
#include "libcef/engine/devtools_connection.h"

#include <objbase.h>

#include <algorithm>

#include "libcef/engine/json_read.h"
#include "libcef/process/timeline.h"

namespace cef_standin {
namespace engine {

namespace {

// A session as the timeline names it: enough to tell pages apart.
std::string TimelineSession(const std::string& session) {
  return session.empty() ? std::string() : " @" + session.substr(0, 6);
}

}  // namespace

// Has the shape of a protocol error, so ReplyError reads local failures and the engine's own
// alike.
Json ErrorReply(const std::string& message) {
  return Json{{"error", {{"message", message}}}};
}

std::string ReplyError(const Json& reply) {
  if (Field(reply, "error").is_null())
    return std::string();
  return Text(reply, "/error/message", "error");
}

DevToolsConnection::~DevToolsConnection() {
  Close();
}

void DevToolsConnection::Open(std::unique_ptr<MessageTransport> transport) {
  transport_ = std::move(transport);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set before the reading thread starts: ReadLoop clears it when the transport ends, and
    // setting it later could overwrite that.
    connected_ = true;
  }
  writer_.Start([this](const std::string& text) { return transport_->SendText(text); });
  reader_ = std::thread([this] { ReadLoop(); });
  expirer_ = std::thread([this] { ExpireLoop(); });
}

// The reply may run before this returns, on the caller's thread, when the connection is down or
// the writer refuses the message. Otherwise it runs on the reading or the expiring thread.
bool DevToolsConnection::Send(const std::string& method,
                              Json params,
                              const std::string& session,
                              Reply reply,
                              unsigned deadline_ms) {
  Json message = {{"method", method}, {"params", params.is_null() ? Json::object() : std::move(params)}};
  if (!session.empty())
    message["sessionId"] = session;
  int id;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!connected_) {
      id = 0;
    } else {
      id = next_id_++;
      if (reply) {
        const unsigned wait_ms = deadline_ms ? deadline_ms : reply_deadline_ms_;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
        WaitAlsoForLocked(deadline);
        // Filed before the message is posted, so an answer cannot arrive ahead of its entry.
        // Without a reply there is no entry, and Dispatch drops the answer.
        pending_[id] = Pending{session, reply, method, deadline, wait_ms, Timeline::On() ? Timeline::NowMs() : 0};
      }
    }
  }
  if (id == 0) {
    if (reply)
      reply(ErrorReply("not connected"));
    return false;
  }
  message["id"] = id;
  if (Timeline::On())
    Timeline::Mark("sent " + method + " #" + std::to_string(id) + TimelineSession(session));
  // Written by the writer's thread: no sender waits for the engine. A failed write means a lost
  // connection, and the reading thread fails what is pending.
  if (writer_.Post(message.dump(-1, ' ', false, Json::error_handler_t::replace)))
    return true;
  FailRefused(id);
  return false;
}

// Whoever erases the entry under the lock owns its reply, which keeps a reply from running twice.
// If the entry is gone, another thread has taken it, or the request had no reply.
void DevToolsConnection::FailRefused(int id) {
  Reply reply;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = pending_.find(id);
    if (found == pending_.end())
      return;
    reply = std::move(found->second.reply);
    pending_.erase(found);
  }
  reply(ErrorReply("the engine is not reading"));
}

// Must not be called on the reading thread: that thread delivers the answer, so the wait would
// last the whole timeout.
Json DevToolsConnection::SendAndWait(const std::string& method,
                                     Json params,
                                     const std::string& session,
                                     unsigned timeout_ms) {
  struct Waiter {
    std::mutex mutex;
    std::condition_variable done;
    bool answered = false;
    Json reply;
  };
  // Shared with the reply, which may still run after the wait has timed out and this frame is
  // gone.
  auto waiter = std::make_shared<Waiter>();
  Send(method, std::move(params), session, [waiter](const Json& reply) {
    std::lock_guard<std::mutex> lock(waiter->mutex);
    waiter->reply = reply;
    waiter->answered = true;
    waiter->done.notify_all();
  });
  std::unique_lock<std::mutex> lock(waiter->mutex);
  if (!waiter->done.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return waiter->answered; }))
    return ErrorReply("no reply to " + method);
  return waiter->reply;
}

void DevToolsConnection::SetEventHandler(const std::string& session, EventHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Held by shared_ptr because Dispatch calls its copy without the lock: a handler replaced or
  // removed during a call lives until that call ends.
  handlers_[session] = std::make_shared<EventHandler>(std::move(handler));
}

void DevToolsConnection::RemoveEventHandler(const std::string& session) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_.erase(session);
}

void DevToolsConnection::SetLostHandler(std::function<void()> handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  lost_handler_ = std::move(handler);
}

bool DevToolsConnection::connected() {
  std::lock_guard<std::mutex> lock(mutex_);
  return connected_;
}

void DevToolsConnection::set_reply_deadline(unsigned deadline_ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  reply_deadline_ms_ = deadline_ms;
}

void DevToolsConnection::Close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set before the transport shuts down, so that ReadLoop does not report a deliberate close as
    // a lost connection.
    closing_ = true;
    expiry_changed_.notify_all();
  }
  if (transport_)
    transport_->Shutdown();
  writer_.Stop();
  for (std::thread* thread : {&reader_, &expirer_}) {
    // A thread cannot join itself, so a Close made from a callback skips the thread it runs on.
    if (thread->joinable() && thread->get_id() != std::this_thread::get_id())
      thread->join();
  }
}

// Tasks run on the expiring thread, so a slow one delays the other tasks and the expiry of
// requests. Those not yet due when the connection closes are dropped.
void DevToolsConnection::RunAfter(unsigned delay_ms, std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (closing_)
    return;
  const auto at = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay_ms);
  WaitAlsoForLocked(at);
  timed_tasks_.emplace(at, std::move(task));
}

// The caller files its entry under the same lock, so the woken thread sees it. While ExpireLoop
// waits for a deadline 30 s away, one at 10 s wakes it and one at 40 s does not.
void DevToolsConnection::WaitAlsoForLocked(std::chrono::steady_clock::time_point deadline) {
  if (deadline < expiry_waits_until_)
    expiry_changed_.notify_all();  // only a deadline sooner than the one waited for wakes the wait
}

// Gives time_point::max() when nothing is due. The pending requests are keyed by id, not by time,
// hence the full scan.
std::chrono::steady_clock::time_point DevToolsConnection::SoonestLocked() const {
  auto soonest = timed_tasks_.empty() ? std::chrono::steady_clock::time_point::max() : timed_tasks_.begin()->first;
  for (const auto& entry : pending_)
    soonest = std::min(soonest, entry.second.deadline);
  return soonest;
}

void DevToolsConnection::ExpireLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!closing_) {
    const auto soonest = SoonestLocked();
    if (soonest > std::chrono::steady_clock::now()) {
      expiry_waits_until_ = soonest;
      if (soonest == std::chrono::steady_clock::time_point::max())
        expiry_changed_.wait(lock);
      else
        expiry_changed_.wait_until(lock, soonest);
      // Looks again after any wake-up, since the soonest entry may have been answered or a sooner
      // one added.
      continue;
    }
    if (!timed_tasks_.empty() && timed_tasks_.begin()->first == soonest) {
      std::function<void()> task = std::move(timed_tasks_.begin()->second);
      timed_tasks_.erase(timed_tasks_.begin());
      lock.unlock();
      task();
      lock.lock();
      continue;
    }
    // No timed task has this deadline, so a pending request must: the lock has been held since
    // SoonestLocked, and the search needs no end check.
    auto earliest = pending_.begin();
    while (earliest->second.deadline != soonest)
      ++earliest;
    Pending expired = std::move(earliest->second);
    pending_.erase(earliest);
    // Whole seconds, rounded down: 10000 ms reads as 10 s, 1500 ms as 1 s.
    const unsigned seconds = expired.wait_ms / 1000;
    lock.unlock();
    expired.reply(ErrorReply("no reply to " + expired.method + " within " + std::to_string(seconds) + " s"));
    lock.lock();
  }
}

void DevToolsConnection::ReadLoop() {
  // Screencast frames are decoded on this thread with WIC, a COM library.
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  std::string text;
  while (transport_->Receive(&text))
    Dispatch(text);
  std::function<void()> lost;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared under the lock before FailPending: a Send that got in earlier has its entry failed
    // there, and a later one is refused, so no reply is left waiting.
    connected_ = false;
    if (!closing_)
      lost.swap(lost_handler_);
  }
  FailPending();
  if (lost)
    lost();
  if (com)
    CoUninitialize();
}

void DevToolsConnection::Dispatch(const std::string& text) {
  const Json message = ParseMessage(text);
  if (!message.is_object())
    return;  // not protocol: ignored, as any malformed message is
  const int id = Int(message, "id", 0);
  if (id > 0) {
    Reply reply;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto found = pending_.find(id);
      // An answer that comes after its request expired finds no entry and is dropped.
      if (found == pending_.end())
        return;
      if (Timeline::On()) {
        Timeline::Mark("answered " + found->second.method + " #" + std::to_string(id) + " after " +
                       std::to_string(static_cast<int>(Timeline::NowMs() - found->second.sent_ms)) + " ms");
      }
      reply = std::move(found->second.reply);
      pending_.erase(found);
    }
    reply(message);
    return;
  }
  const std::string method = Text(message, "method");
  if (method.empty())
    return;
  std::string session = Text(message, "sessionId");
  if (Timeline::On())
    Timeline::Mark("event " + method + TimelineSession(session));
  // A detach is told to the browser's session but concerns the session it names; what was still
  // asked of that session is never answered.
  if (method == "Target.detachedFromTarget") {
    // From here the event belongs to the detached session, so that session's handler gets it, not
    // the browser's.
    session = Text(message, "/params/sessionId", session);
    FailPending(session, "the target is gone");
  }
  std::shared_ptr<EventHandler> handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = handlers_.find(session);
    if (found != handlers_.end())
      handler = found->second;
  }
  if (handler)
    (*handler)(method, Object(message, "params"));
}

void DevToolsConnection::FailPending() {
  std::map<int, Pending> pending;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending.swap(pending_);
  }
  for (auto& entry : pending)
    entry.second.reply(ErrorReply("the connection to the engine was lost"));
}

void DevToolsConnection::FailPending(const std::string& session, const std::string& why) {
  // An empty session marks requests to the browser itself, which outlive a single target.
  if (session.empty())
    return;
  std::vector<Reply> failed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto entry = pending_.begin(); entry != pending_.end();) {
      if (entry->second.session == session) {
        // Collected first and called after the lock is released, as a reply may send again and
        // change pending_.
        failed.push_back(std::move(entry->second.reply));
        entry = pending_.erase(entry);
      } else {
        ++entry;
      }
    }
  }
  for (Reply& reply : failed)
    reply(ErrorReply(why));
}

}  // namespace engine
}  // namespace cef_standin
