/*
 * Binds a loopback TCP socket and keeps it, without ever calling listen, until destruction.
 */
#include "support/refusing_port.h"

namespace test_server {

RefusingPort::RefusingPort() {
  WSADATA data;
  winsock_started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (socket_ == INVALID_SOCKET)
    return;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof(address);
  // The zeroed address asks for port 0, so the system picks a free one and getsockname tells
  // which. On failure port_ stays 0, which bound() reports.
  if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port_ = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() {
  if (socket_ != INVALID_SOCKET)
    closesocket(socket_);
  if (winsock_started_)
    WSACleanup();
}

std::string RefusingPort::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace test_server
