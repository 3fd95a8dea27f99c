// Writing a whole buffer to a connected socket, for the transports that frame
// messages over one (PipeSocket, WebSocket).
#ifndef CEF_STANDIN_LIBCEF_ENGINE_SOCKET_SEND_H_
#define CEF_STANDIN_LIBCEF_ENGINE_SOCKET_SEND_H_
#pragma once

#include <winsock2.h>

#include <string>

namespace cef_standin {
namespace engine {

// Blocks until every byte is written; false once the connection is gone.
inline bool SendWhole(SOCKET socket, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const int n = send(socket, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
    if (n <= 0)
      return false;
    sent += n;
  }
  return true;
}

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_SOCKET_SEND_H_
