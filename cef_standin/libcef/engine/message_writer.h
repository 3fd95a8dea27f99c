// Messages to the engine, written by a thread of their own: whoever sends
// (the UI thread with each mouse move, too) only queues, and never waits for
// the engine to read. What waits is bounded: once the engine has left
// kMaxWaitingBytes unread, a message is refused and its send fails at once.
// A write that fails (the connection is gone) refuses every later message.
// A sender whose message must reach the engine in the end (a picture's
// acknowledgement, without which it paints no more) sends it again once what
// waited at the refusal has been written (WhenDrained).
#ifndef CEF_STANDIN_LIBCEF_ENGINE_MESSAGE_WRITER_H_
#define CEF_STANDIN_LIBCEF_ENGINE_MESSAGE_WRITER_H_
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cef_standin {
namespace engine {

class MessageWriter {
 public:
  // Writes one whole message; may block while the peer does not read; false when the
  // connection is gone.
  using Write = std::function<bool(const std::string& message)>;

  static constexpr size_t kMaxWaitingBytes = 16u << 20;

  MessageWriter();
  // Stop() must have been called (the transport shut down first, so a blocked write returns).
  ~MessageWriter();

  void Start(Write write);
  // Any thread. False when refused: too much waits, the connection failed, or stopped.
  bool Post(std::string message);
  // Runs |task| once a refusal is over: at once when nothing was refused since the messages
  // waiting last drained, else on the writer's thread as they have. Dropped when the connection
  // fails or the writer stops.
  void WhenDrained(std::function<void()> task);
  // Ends the thread once its current write returns; what still waits is dropped.
  void Stop();

 private:
  void Run();

  Write write_;
  std::thread thread_;
  HANDLE wake_;       // auto-reset; a Win32 event wakes a thread sooner than a condition variable under Wine
  std::mutex mutex_;  // guards everything below
  std::deque<std::string> waiting_;
  size_t waiting_bytes_ = 0;
  bool accepting_ = false;
  bool stopping_ = false;
  bool refused_ = false;  // a message was refused while others waited, and they have not drained
  std::vector<std::function<void()> > drained_tasks_;

  MessageWriter(const MessageWriter&) = delete;
  MessageWriter& operator=(const MessageWriter&) = delete;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_MESSAGE_WRITER_H_
