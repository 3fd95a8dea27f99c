// The engine's pipe framing (--remote-debugging-pipe: one JSON message after
// another, each ended by a NUL byte) over a loopback connection. The engine's
// launcher hands the engine its end of the connection as the pipe's two file
// descriptors, so no port of the engine's is open.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_PIPE_SOCKET_H_
#define CEF_STANDIN_LIBCEF_ENGINE_PIPE_SOCKET_H_
#pragma once

#include <winsock2.h>

#include <mutex>
#include <string>

#include "libcef/engine/message_transport.h"

namespace cef_standin {
namespace engine {

class PipeSocket : public MessageTransport {
 public:
  // Owns |connection|; |already_read| is what was read from it past the launcher's proof.
  PipeSocket(SOCKET connection, std::string already_read);
  ~PipeSocket() override;

  bool SendText(const std::string& text) override;
  bool Receive(std::string* message) override;
  void Shutdown() override;

 private:
  // Appends what arrives next to |pending_|; false when the connection ended.
  bool ReadMore();

  SOCKET socket_;
  bool winsock_started_ = false;
  std::string pending_;  // read, not yet a whole message; only the receiving thread touches it
  std::mutex send_mutex_;

  PipeSocket(const PipeSocket&) = delete;
  PipeSocket& operator=(const PipeSocket&) = delete;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_PIPE_SOCKET_H_
