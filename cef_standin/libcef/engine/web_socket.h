// A WebSocket over Winsock, enough for the DevTools protocol on the loopback:
// text messages, fragmented messages, ping/pong and close. As a client it
// reaches an engine's port (Connect); as a server it takes a connection the
// runtime accepted (Accept), for the developer tools front end. One thread
// receives; any thread may send.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_WEB_SOCKET_H_
#define CEF_STANDIN_LIBCEF_ENGINE_WEB_SOCKET_H_
#pragma once

#include <winsock2.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "libcef/engine/message_transport.h"

namespace cef_standin {
namespace engine {

class WebSocket : public MessageTransport {
 public:
  // Whether a request for |path| may become a WebSocket.
  using Admit = std::function<bool(const std::string& path)>;

  WebSocket();
  ~WebSocket() override;

  // Connects to 127.0.0.1:|port| and upgrades |path| to a WebSocket.
  bool Connect(unsigned short port, const std::string& path, std::string* error);
  // Owns |connection|, accepted by a server: this end speaks as the server.
  void Accept(SOCKET connection);
  // Answers the accepted connection's upgrade request within |timeout_ms|: a path |admit|
  // refuses, or anything but an upgrade, is answered 404 and false.
  bool AnswerUpgrade(const Admit& admit, unsigned timeout_ms, std::string* error);
  // Any thread. False when the connection is gone.
  bool SendText(const std::string& text) override;
  bool Receive(std::string* message) override;
  void Shutdown() override;

 private:
  bool SendFrame(int opcode, const std::string& payload);
  bool ReadExactly(char* buffer, size_t size);
  // Reads |size| bytes and forgets them.
  bool Skip(uint64_t size);
  bool ReadHandshakeReply(std::string* error);
  // The request's head, up to its blank line; false when it did not come whole in time.
  bool ReadRequestHead(unsigned timeout_ms, std::string* head);
  bool SendAll(const std::string& bytes);

  SOCKET socket_ = INVALID_SOCKET;
  std::mutex send_mutex_;
  unsigned mask_seed_;
  bool is_client_ = true;  // a client masks what it sends, a server does not
  bool winsock_started_ = false;

  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_WEB_SOCKET_H_
