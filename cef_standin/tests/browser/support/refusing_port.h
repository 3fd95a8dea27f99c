// A port on 127.0.0.1 that refuses every connection for as long as this
// object lives: bound but never listening, so no other process takes it
// meanwhile, as one may take a port freed by closing its listener.
#ifndef CEF_STANDIN_TESTS_BROWSER_SUPPORT_REFUSING_PORT_H_
#define CEF_STANDIN_TESTS_BROWSER_SUPPORT_REFUSING_PORT_H_
#pragma once

#include <winsock2.h>

#include <string>

namespace test_server {

class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();

  // False when no port could be bound.
  bool bound() const { return port_ != 0; }
  std::string Url(const std::string& path) const;

 private:
  bool winsock_started_ = false;
  SOCKET socket_ = INVALID_SOCKET;
  int port_ = 0;

  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
};

}  // namespace test_server

#endif  // CEF_STANDIN_TESTS_BROWSER_SUPPORT_REFUSING_PORT_H_
