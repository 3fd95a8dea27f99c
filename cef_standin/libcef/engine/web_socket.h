// A WebSocket client over Winsock, enough for the engine's DevTools
// endpoint on the loopback: text messages, fragmented messages, ping/pong
// and close. One thread receives; any thread may send.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_WEB_SOCKET_H_
#define CEF_STANDIN_LIBCEF_ENGINE_WEB_SOCKET_H_
#pragma once

#include <winsock2.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace cef_standin {
namespace engine {

class WebSocket {
 public:
  WebSocket();
  ~WebSocket();

  // Connects to 127.0.0.1:|port| and upgrades |path| to a WebSocket.
  bool Connect(unsigned short port, const std::string& path, std::string* error);
  // Any thread. False when the connection is gone.
  bool SendText(const std::string& text);
  // Blocks until a whole text message has arrived; false when the
  // connection ended (closed by the peer, lost, or Shutdown()). A message
  // over the size limit is skipped.
  bool Receive(std::string* message);
  // Any thread: ends the connection, so Receive() returns false.
  void Shutdown();

 private:
  bool SendFrame(int opcode, const std::string& payload);
  bool ReadExactly(char* buffer, size_t size);
  // Reads |size| bytes and forgets them.
  bool Skip(uint64_t size);
  bool ReadHandshakeReply(std::string* error);

  SOCKET socket_ = INVALID_SOCKET;
  std::mutex send_mutex_;
  unsigned mask_seed_;
  bool winsock_started_ = false;

  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_WEB_SOCKET_H_
