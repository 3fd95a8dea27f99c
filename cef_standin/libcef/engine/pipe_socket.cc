#include "libcef/engine/pipe_socket.h"

#include "libcef/engine/socket_send.h"

namespace cef_standin {
namespace engine {

namespace {

constexpr size_t kReadChunk = 64 * 1024;

}  // namespace

PipeSocket::PipeSocket(SOCKET connection, std::string already_read)
    : socket_(connection), pending_(std::move(already_read)) {
  WSADATA data;
  winsock_started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;  // kept for the socket's life
}

PipeSocket::~PipeSocket() {
  if (socket_ != INVALID_SOCKET)
    closesocket(socket_);
  if (winsock_started_)
    WSACleanup();
}

bool PipeSocket::SendText(const std::string& text) {
  // The engine reads up to a NUL; serialised JSON never holds one (it is escaped).
  std::string frame = text;
  frame.push_back('\0');
  std::lock_guard<std::mutex> lock(send_mutex_);
  return SendWhole(socket_, frame);
}

bool PipeSocket::ReadMore() {
  char buffer[kReadChunk];
  const int n = recv(socket_, buffer, sizeof(buffer), 0);
  if (n <= 0)
    return false;
  pending_.append(buffer, n);
  return true;
}

bool PipeSocket::Receive(std::string* message) {
  bool dropping = false;  // the message grew past the limit: the rest of it is read and dropped
  size_t searched = 0;
  for (;;) {
    const size_t end = pending_.find('\0', searched);
    if (end != std::string::npos) {
      if (dropping) {
        pending_.erase(0, end + 1);
        dropping = false;
        searched = 0;
        continue;
      }
      message->assign(pending_, 0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    if (dropping || pending_.size() > kMaxMessageBytes) {
      // One message too large for the program is lost, not the connection with every page.
      std::string().swap(pending_);
      dropping = true;
    }
    searched = pending_.size();
    if (!ReadMore())
      return false;
  }
}

void PipeSocket::Shutdown() {
  shutdown(socket_, SD_BOTH);  // wakes a blocked recv; the socket closes with the object
}

}  // namespace engine
}  // namespace cef_standin
