// The way one protocol connection's messages travel, whole: the seam between
// the connection (ids, replies, events) and its framing. The program's own
// engine speaks over its pipe (PipeSocket); an engine already running, which
// only tests share, over a WebSocket to its port (WebSocket).
#ifndef CEF_STANDIN_LIBCEF_ENGINE_MESSAGE_TRANSPORT_H_
#define CEF_STANDIN_LIBCEF_ENGINE_MESSAGE_TRANSPORT_H_
#pragma once

#include <cstdint>
#include <string>

namespace cef_standin {
namespace engine {

class MessageTransport {
 public:
  // Screencast frames of a large window are a few MB; a message far beyond is dropped unread (a
  // 32-bit program could not hold it), and the connection goes on.
  static constexpr uint64_t kMaxMessageBytes = 64u << 20;

  virtual ~MessageTransport() = default;

  // Writes one whole message; may block while the peer does not read. False when the
  // connection is gone.
  virtual bool SendText(const std::string& text) = 0;
  // Blocks until a whole message has arrived; false when the connection ended (closed by the
  // peer, lost, or Shutdown()). A message over the size limit is skipped.
  virtual bool Receive(std::string* message) = 0;
  // Any thread: ends the connection, so Receive() returns false and a blocked send returns.
  virtual void Shutdown() = 0;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_MESSAGE_TRANSPORT_H_
