// The DevTools protocol over one WebSocket: numbered commands with their
// replies, and events dispatched by session ("" for the browser's own).
// A thread of its own reads the socket; replies and events are delivered on
// it, so handlers post what must run elsewhere. A lost connection is an
// ordinary event: every pending command gets an error reply, then the lost
// handler runs once.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_DEVTOOLS_CONNECTION_H_
#define CEF_STANDIN_LIBCEF_ENGINE_DEVTOOLS_CONNECTION_H_
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "libcef/engine/json.h"
#include "libcef/engine/message_writer.h"
#include "libcef/engine/web_socket.h"

namespace cef_standin {
namespace engine {

class DevToolsConnection {
 public:
  // The whole reply: it has "result", or "error" with a "message".
  using Reply = std::function<void(const Json& reply)>;
  using EventHandler = std::function<void(const std::string& method, const Json& params)>;

  DevToolsConnection() = default;
  // Closes the connection and joins the reading thread.
  ~DevToolsConnection();

  bool Open(unsigned short port, const std::string& path, std::string* error);
  // Any thread. |reply| may be null; it gets an error reply when the
  // connection is or goes away first.
  void Send(const std::string& method, Json params, const std::string& session = std::string(), Reply reply = nullptr);
  // Blocks for the reply, at most |timeout_ms|; an error reply on timeout.
  // Never call it on the reading thread.
  Json SendAndWait(const std::string& method, Json params, const std::string& session, unsigned timeout_ms);

  void SetEventHandler(const std::string& session, EventHandler handler);
  void RemoveEventHandler(const std::string& session);
  void SetLostHandler(std::function<void()> handler);
  bool connected();
  // Ends the connection; the lost handler does not run for it.
  void Close();

 private:
  void ReadLoop();
  void Dispatch(const std::string& text);
  // Fails every pending reply (the connection is lost), or those of |session| (its target is gone).
  void FailPending();
  void FailPending(const std::string& session, const std::string& why);

  // A reply the writer refused is failed at once (the engine has stopped reading).
  void FailRefused(int id);

  WebSocket socket_;
  MessageWriter writer_;  // sends; goes before the socket
  std::thread reader_;
  std::mutex mutex_;  // guards everything below
  int next_id_ = 1;
  bool connected_ = false;
  bool closing_ = false;
  struct Pending {
    std::string session;
    Reply reply;
  };
  std::map<int, Pending> pending_;
  std::map<std::string, std::shared_ptr<EventHandler> > handlers_;
  std::function<void()> lost_handler_;

  DevToolsConnection(const DevToolsConnection&) = delete;
  DevToolsConnection& operator=(const DevToolsConnection&) = delete;
};

// An error reply made here (lost connection, timeout).
Json ErrorReply(const std::string& message);
// The error message of a reply, empty for a success.
std::string ReplyError(const Json& reply);

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_DEVTOOLS_CONNECTION_H_
