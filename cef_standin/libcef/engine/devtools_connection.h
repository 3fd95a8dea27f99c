// The DevTools protocol over one connection to the engine (its transport:
// the engine's pipe, or a WebSocket to a shared engine's port): numbered
// commands with their replies, and events dispatched by session ("" for the
// browser's own).
// A thread of its own reads the socket; replies and events are delivered on
// it, so handlers post what must run elsewhere. A lost connection is an
// ordinary event: every pending command gets an error reply, then the lost
// handler runs once. Every reply has a deadline: one the engine never sends
// becomes an error reply when it passes (on a thread that waits for that).
#ifndef CEF_STANDIN_LIBCEF_ENGINE_DEVTOOLS_CONNECTION_H_
#define CEF_STANDIN_LIBCEF_ENGINE_DEVTOOLS_CONNECTION_H_
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "libcef/engine/json.h"
#include "libcef/engine/message_transport.h"
#include "libcef/engine/message_writer.h"

namespace cef_standin {
namespace engine {

class DevToolsConnection {
 public:
  // The whole reply: it has "result", or "error" with a "message".
  using Reply = std::function<void(const Json& reply)>;
  using EventHandler = std::function<void(const std::string& method, const Json& params)>;

  // The deadline of every reply, unless set otherwise.
  static constexpr unsigned kReplyDeadlineMs = 30000;

  DevToolsConnection() = default;
  // Closes the connection and joins the reading thread.
  ~DevToolsConnection();

  // Speaks over |transport|, connected to the engine's browser target.
  void Open(std::unique_ptr<MessageTransport> transport);
  // Any thread. |reply| may be null; it gets an error reply when the
  // connection is or goes away first, or when |deadline_ms| (0: the connection's) passed.
  // False when the message was not taken: no connection, or the engine has stopped reading.
  bool Send(const std::string& method,
            Json params,
            const std::string& session = std::string(),
            Reply reply = nullptr,
            unsigned deadline_ms = 0);
  // Blocks for the reply, at most |timeout_ms|; an error reply on timeout.
  // Never call it on the reading thread.
  Json SendAndWait(const std::string& method, Json params, const std::string& session, unsigned timeout_ms);

  // Runs |task| once messages are taken again after one was refused (at once when none was);
  // never once the connection is gone.
  void WhenWritable(std::function<void()> task) { writer_.WhenDrained(std::move(task)); }
  // Runs |task| on the expiring thread once |delay_ms| passed: a deadline for what the engine
  // should have sent by then. Never once the connection is closed.
  void RunAfter(unsigned delay_ms, std::function<void()> task);

  void SetEventHandler(const std::string& session, EventHandler handler);
  void RemoveEventHandler(const std::string& session);
  void SetLostHandler(std::function<void()> handler);
  bool connected();
  // Replies sent from now on wait at most |deadline_ms|.
  void set_reply_deadline(unsigned deadline_ms);
  // Ends the connection; the lost handler does not run for it.
  void Close();

 private:
  void ReadLoop();
  void Dispatch(const std::string& text);
  // Fails every pending reply (the connection is lost), or those of |session| (its target is gone).
  void FailPending();
  void FailPending(const std::string& session, const std::string& why);
  // Fails the replies whose deadline passed and runs the tasks whose time came, until the
  // connection is closed.
  void ExpireLoop();
  // With |mutex_| held: the soonest deadline of a reply or a task.
  std::chrono::steady_clock::time_point SoonestLocked() const;
  // With |mutex_| held: wakes the expiring thread when |deadline| is sooner than the one it waits for.
  void WaitAlsoForLocked(std::chrono::steady_clock::time_point deadline);

  // A reply the writer refused is failed at once (the engine has stopped reading).
  void FailRefused(int id);

  std::unique_ptr<MessageTransport> transport_;
  MessageWriter writer_;  // sends; goes before the transport
  std::thread reader_;
  std::thread expirer_;
  std::mutex mutex_;  // guards everything below
  std::condition_variable expiry_changed_;
  int next_id_ = 1;
  bool connected_ = false;
  bool closing_ = false;
  unsigned reply_deadline_ms_ = kReplyDeadlineMs;
  struct Pending {
    std::string session;
    Reply reply;
    std::string method;
    std::chrono::steady_clock::time_point deadline;
    unsigned wait_ms;
    double sent_ms;  // on the timeline's clock, when it is on
  };
  // The deadline the expiring thread waits for; a sooner one wakes it.
  std::chrono::steady_clock::time_point expiry_waits_until_ = std::chrono::steady_clock::time_point::max();
  std::map<int, Pending> pending_;
  std::multimap<std::chrono::steady_clock::time_point, std::function<void()> > timed_tasks_;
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
