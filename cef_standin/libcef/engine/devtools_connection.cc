#include "libcef/engine/devtools_connection.h"

#include <objbase.h>

#include <condition_variable>

namespace cef_standin {
namespace engine {

Json ErrorReply(const std::string& message) {
  return Json{{"error", {{"message", message}}}};
}

std::string ReplyError(const Json& reply) {
  if (!reply.is_object() || !reply.contains("error"))
    return std::string();
  const Json& error = reply["error"];
  if (error.is_object() && error.contains("message") && error["message"].is_string())
    return error["message"].get<std::string>();
  return "error";
}

DevToolsConnection::~DevToolsConnection() {
  Close();
}

bool DevToolsConnection::Open(unsigned short port, const std::string& path, std::string* error) {
  if (!socket_.Connect(port, path, error))
    return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    connected_ = true;
  }
  writer_.Start([this](const std::string& text) { return socket_.SendText(text); });
  reader_ = std::thread([this] { ReadLoop(); });
  return true;
}

void DevToolsConnection::Send(const std::string& method, Json params, const std::string& session, Reply reply) {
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
      if (reply)
        pending_[id] = Pending{session, reply};
    }
  }
  if (id == 0) {
    if (reply)
      reply(ErrorReply("not connected"));
    return;
  }
  message["id"] = id;
  // Written by the writer's thread: no sender waits for the engine. A failed write means a lost
  // connection, and the reading thread fails what is pending.
  if (!writer_.Post(message.dump(-1, ' ', false, Json::error_handler_t::replace)))
    FailRefused(id);
}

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

void DevToolsConnection::Close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  socket_.Shutdown();
  writer_.Stop();
  if (reader_.joinable() && reader_.get_id() != std::this_thread::get_id())
    reader_.join();
}

void DevToolsConnection::ReadLoop() {
  // Screencast frames are decoded on this thread with WIC, a COM library.
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  std::string text;
  while (socket_.Receive(&text))
    Dispatch(text);
  std::function<void()> lost;
  {
    std::lock_guard<std::mutex> lock(mutex_);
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
  const Json message = Json::parse(text, nullptr, false);
  if (!message.is_object())
    return;  // not protocol: ignored, as any malformed message is
  if (message.contains("id") && message["id"].is_number_integer()) {
    Reply reply;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto found = pending_.find(message["id"].get<int>());
      if (found == pending_.end())
        return;
      reply = std::move(found->second.reply);
      pending_.erase(found);
    }
    reply(message);
    return;
  }
  if (!message.contains("method") || !message["method"].is_string())
    return;
  std::string session = message.value("sessionId", std::string());
  // A detach is told to the browser's session but concerns the session it names; what was still
  // asked of that session is never answered.
  if (message["method"] == "Target.detachedFromTarget" && message.contains("params")) {
    session = message["params"].value("sessionId", session);
    FailPending(session, "the target is gone");
  }
  std::shared_ptr<EventHandler> handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = handlers_.find(session);
    if (found != handlers_.end())
      handler = found->second;
  }
  if (handler) {
    const Json params =
        message.contains("params") && message["params"].is_object() ? message["params"] : Json::object();
    (*handler)(message["method"].get<std::string>(), params);
  }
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
  if (session.empty())
    return;
  std::vector<Reply> failed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto entry = pending_.begin(); entry != pending_.end();) {
      if (entry->second.session == session) {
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
