/*
 * Carries whole messages as WebSocket frames over one TCP socket, as either side. A client calls
 * Connect, which also does the upgrade; a server calls Accept with a connected socket and then
 * AnswerUpgrade. After that SendText writes frames and Receive joins incoming ones, answering
 * pings on the way. Frame writers share send_mutex_, so frames from several threads do not mix;
 * reads take no lock, so one thread at a time may read.
 */
#include "libcef/engine/web_socket.h"

#include "libcef/engine/socket_send.h"

#include <ws2tcpip.h>

#include <bcrypt.h>

#include <cctype>
#include <cstdint>
#include <vector>

#include "libcef/common/base64.h"

namespace cef_standin {
namespace engine {

namespace {

// The values are the protocol's own. Control frames start at 8, which is what Receive's comparison
// with kClose relies on.
enum Opcode { kContinuation = 0, kText = 1, kBinary = 2, kClose = 8, kPing = 9, kPong = 10 };
constexpr uint64_t kMaxMessage = MessageTransport::kMaxMessageBytes;
constexpr size_t kMaxRequestHead = 8192;
// The same answer goes out whichever check of a whole request failed, so it does not tell the peer
// the reason.
const char kRefusal[] = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// SHA-1 of |text|, through the system's cryptography; empty when it is not there.
std::string Sha1(const std::string& text) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA1_ALGORITHM, nullptr, 0)))
    return std::string();
  // A SHA-1 digest is 20 bytes long, the size also given to BCryptFinishHash.
  std::string digest(20, '\0');
  BCRYPT_HASH_HANDLE hash = nullptr;
  bool done = BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
  // Each step runs only if the ones before it succeeded, while the handles below are released
  // either way.
  done = done && BCRYPT_SUCCESS(BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(text.data())),
                                               static_cast<ULONG>(text.size()), 0));
  done = done && BCRYPT_SUCCESS(BCryptFinishHash(hash, reinterpret_cast<PUCHAR>(&digest[0]), 20, 0));
  if (hash)
    BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  return done ? digest : std::string();
}

// The value of header |name| (any case) in a request's head; empty when absent.
std::string Header(const std::string& head, const std::string& name) {
  // Starting at the first line break skips the request line; from then on "line" is the break just
  // before the header to look at.
  size_t line = head.find("\r\n");
  while (line != std::string::npos && line + 2 < head.size()) {
    const size_t start = line + 2;
    const size_t end = head.find("\r\n", start);
    const std::string text = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t colon = text.find(':');
    // Comparing the colon's position with the name's length rules out longer names first:
    // "Upgrade" needs it at 7, while "Upgrade-Insecure-Requests" has it at 25.
    if (colon == name.size()) {
      bool same = true;
      for (size_t i = 0; i < colon && same; ++i)
        same = std::tolower(static_cast<unsigned char>(text[i])) == std::tolower(static_cast<unsigned char>(name[i]));
      if (same) {
        // Blanks around the value are cut off; a value of blanks alone comes back empty, just like
        // a missing header.
        const size_t value = text.find_first_not_of(" \t", colon + 1);
        return value == std::string::npos ? std::string()
                                          : text.substr(value, text.find_last_not_of(" \t") + 1 - value);
      }
    }
    line = end;
  }
  return std::string();
}

}  // namespace

WebSocket::WebSocket() : mask_seed_(GetTickCount() ^ GetCurrentProcessId()) {
  WSADATA data;
  // Remembered so that the destructor calls WSACleanup only to balance a start that succeeded.
  winsock_started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

WebSocket::~WebSocket() {
  if (socket_ != INVALID_SOCKET)
    closesocket(socket_);
  if (winsock_started_)
    WSACleanup();
}

bool WebSocket::Connect(unsigned short port, const std::string& path, std::string* error) {
  socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (socket_ == INVALID_SOCKET) {
    *error = "no socket";
    return false;
  }
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    *error = "cannot connect to 127.0.0.1:" + std::to_string(port);
    return false;
  }
  BOOL no_delay = TRUE;  // commands are small and answered one by one
  setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&no_delay), sizeof(no_delay));
  // The key only proves the peer speaks WebSocket; a fixed one is enough on the loopback.
  const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                              "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                              "Sec-WebSocket-Key: c3RhbmRpbi1ydW50aW1lLWtleQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
  if (send(socket_, request.data(), static_cast<int>(request.size()), 0) != static_cast<int>(request.size())) {
    *error = "the upgrade request could not be sent";
    return false;
  }
  return ReadHandshakeReply(error);
}

bool WebSocket::ReadHandshakeReply(std::string* error) {
  // Byte by byte up to the blank line, so no frame byte is read ahead.
  std::string reply;
  char c;
  while (reply.size() < 8192 && reply.find("\r\n\r\n") == std::string::npos) {
    if (!ReadExactly(&c, 1)) {
      *error = "the connection closed during the upgrade";
      return false;
    }
    reply.push_back(c);
  }
  // The first 12 characters hold the version and the status code; anything but 101 means the peer
  // did not switch protocols.
  if (reply.compare(0, 12, "HTTP/1.1 101") != 0) {
    *error = "the upgrade was refused: " + reply.substr(0, reply.find("\r\n"));
    return false;
  }
  return true;
}

// Takes over the socket, which the destructor will close, and turns this object into the server
// side, whose frames go out unmasked.
void WebSocket::Accept(SOCKET connection) {
  std::lock_guard<std::mutex> lock(send_mutex_);
  socket_ = connection;
  is_client_ = false;
}

bool WebSocket::AnswerUpgrade(const Admit& admit, unsigned timeout_ms, std::string* error) {
  std::string head;
  if (!ReadRequestHead(timeout_ms, &head)) {
    *error = "no whole upgrade request";
    return false;
  }
  // "GET <path> HTTP/1.1", then headers.
  const size_t path_start = head.compare(0, 4, "GET ") == 0 ? 4 : std::string::npos;
  // For "GET /a HTTP/1.1" the path runs from 4 to the space at 6, giving "/a"; another method or a
  // missing space leaves it empty, which is refused below.
  const size_t path_end = path_start == std::string::npos ? std::string::npos : head.find(' ', path_start);
  const std::string path = path_end == std::string::npos ? std::string() : head.substr(4, path_end - 4);
  std::string upgrade = Header(head, "Upgrade");
  for (char& c : upgrade)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string key = Header(head, "Sec-WebSocket-Key");
  // The order matters: admit is asked last, so it sees only a path from a request that is
  // otherwise a complete upgrade.
  if (path.empty() || upgrade != "websocket" || key.empty() || !admit(path)) {
    SendAll(kRefusal);
    *error = "refused a request for " + (path.empty() ? std::string("nothing") : path);
    return false;
  }
  // The protocol's proof that the server understood the upgrade: the client's key joined with this
  // fixed text, hashed, in Base64.
  const std::string accept = EncodeBase64(Sha1(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"));
  if (!SendAll("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "Sec-WebSocket-Accept: " +
               accept + "\r\n\r\n")) {
    *error = "the upgrade could not be answered";
    return false;
  }
  return true;
}

bool WebSocket::ReadRequestHead(unsigned timeout_ms, std::string* head) {
  // One deadline covers the whole head, so a peer sending a byte now and then cannot extend the
  // wait.
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  // Byte by byte up to the blank line, so no frame byte is read ahead.
  while (head->size() < kMaxRequestHead && head->find("\r\n\r\n") == std::string::npos) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline)
      return false;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket_, &readable);
    const long left_ms = static_cast<long>(deadline - now);
    // Split into seconds and microseconds: 2500 ms left becomes 2 and 500000.
    timeval wait = {left_ms / 1000, (left_ms % 1000) * 1000};
    char c;
    if (select(0, &readable, nullptr, nullptr, &wait) != 1 || recv(socket_, &c, 1, 0) != 1)
      return false;
    head->push_back(c);
  }
  // The loop also ends when the head reaches its size limit, and without a blank line that counts
  // as failure.
  return head->find("\r\n\r\n") != std::string::npos;
}

bool WebSocket::SendAll(const std::string& bytes) {
  std::lock_guard<std::mutex> lock(send_mutex_);
  return SendWhole(socket_, bytes);
}

bool WebSocket::SendText(const std::string& text) {
  return SendFrame(kText, text);
}

bool WebSocket::SendFrame(int opcode, const std::string& payload) {
  std::vector<unsigned char> frame;
  // The largest header is 14 bytes: 2 fixed, 8 of extended length and 4 of mask.
  frame.reserve(payload.size() + 14);
  // The high bit marks the final frame: each message is sent as a single frame, never in
  // fragments.
  frame.push_back(static_cast<unsigned char>(0x80 | opcode));
  const uint64_t size = payload.size();
  const unsigned char masked = is_client_ ? 0x80 : 0;
  // Sizes below 126 fit the second byte; 126 and 127 there announce a 2-byte or 8-byte size, high
  // byte first. A payload of 300 bytes gives 126, 1, 44.
  if (size < 126) {
    frame.push_back(static_cast<unsigned char>(masked | size));
  } else if (size <= 0xFFFF) {
    frame.push_back(masked | 126);
    frame.push_back(static_cast<unsigned char>(size >> 8));
    frame.push_back(static_cast<unsigned char>(size));
  } else {
    frame.push_back(masked | 127);
    for (int shift = 56; shift >= 0; shift -= 8)
      frame.push_back(static_cast<unsigned char>(size >> shift));
  }
  // Held from here to the last byte, because it guards the mask seed as well as the order of bytes
  // on the socket.
  std::lock_guard<std::mutex> lock(send_mutex_);
  if (socket_ == INVALID_SOCKET)
    return false;
  if (is_client_) {
    mask_seed_ = mask_seed_ * 1103515245u + 12345u;  // a client must mask; the mask need not be secret here
    const unsigned char mask[4] = {static_cast<unsigned char>(mask_seed_ >> 24),
                                   static_cast<unsigned char>(mask_seed_ >> 16),
                                   static_cast<unsigned char>(mask_seed_ >> 8), static_cast<unsigned char>(mask_seed_)};
    frame.insert(frame.end(), mask, mask + 4);
    for (size_t i = 0; i < payload.size(); ++i)
      frame.push_back(static_cast<unsigned char>(payload[i]) ^ mask[i % 4]);
  } else {
    frame.insert(frame.end(), payload.begin(), payload.end());
  }
  size_t sent = 0;
  while (sent < frame.size()) {
    const int n =
        send(socket_, reinterpret_cast<const char*>(frame.data()) + sent, static_cast<int>(frame.size() - sent), 0);
    if (n <= 0)
      return false;
    sent += n;
  }
  return true;
}

bool WebSocket::ReadExactly(char* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    // recv may return fewer bytes than asked for, so the loop goes on until the buffer is full; 0
    // means the peer closed the connection.
    const int n = recv(socket_, buffer + done, static_cast<int>(size - done), 0);
    if (n <= 0)
      return false;
    done += n;
  }
  return true;
}

bool WebSocket::Receive(std::string* message) {
  message->clear();
  bool dropping = false;  // the message grew past the limit: the rest of it is read and dropped
  for (;;) {
    unsigned char head[2];
    if (!ReadExactly(reinterpret_cast<char*>(head), 2))
      return false;
    const bool final = (head[0] & 0x80) != 0;
    const int opcode = head[0] & 0x0F;
    uint64_t size = head[1] & 0x7F;
    if (size >= 126) {
      unsigned char extended[8];
      const int bytes = size == 126 ? 2 : 8;
      if (!ReadExactly(reinterpret_cast<char*>(extended), bytes))
        return false;
      // The marker 126 or 127 is replaced by the real size, read high byte first: bytes 1 and 44
      // give 1 * 256 + 44 = 300.
      size = 0;
      for (int i = 0; i < bytes; ++i)
        size = (size << 8) | extended[i];
    }
    unsigned char mask[4] = {0, 0, 0, 0};
    const bool masked = (head[1] & 0x80) != 0;
    if (masked && !ReadExactly(reinterpret_cast<char*>(mask), 4))
      return false;
    // Control frames may arrive between the fragments of a message, so they are handled without
    // touching what has been gathered so far.
    const bool control = opcode >= kClose;
    // The frame's size is tested alone before the sum, so a huge size cannot overflow the addition
    // and pass.
    if (!control && (dropping || size > kMaxMessage || message->size() + size > kMaxMessage)) {
      // One message too large for the program is lost, not the connection with every page.
      if (!Skip(size))
        return false;
      // Swapping with an empty string gives the gathered memory back, which clear() need not do.
      std::string().swap(*message);
      // Dropping lasts until the message's final frame; the next message is then received as
      // usual.
      dropping = !final;
      continue;
    }
    std::string payload(static_cast<size_t>(size), '\0');
    if (size > 0 && !ReadExactly(&payload[0], payload.size()))
      return false;
    for (size_t i = 0; masked && i < payload.size(); ++i)
      payload[i] = static_cast<char>(payload[i] ^ mask[i % 4]);
    // A close frame ends reading just as a lost connection does, and the caller gets false for
    // both.
    if (opcode == kClose)
      return false;
    if (opcode == kPing) {
      SendFrame(kPong, payload);  // a lost connection shows on the next read
      continue;
    }
    if (opcode == kPong)
      continue;
    message->append(payload);
    // A fragment that is not final stays in the message, and the next data frame is appended to
    // it.
    if (final && (opcode == kText || opcode == kBinary || opcode == kContinuation))
      return true;
  }
}

bool WebSocket::Skip(uint64_t size) {
  // Reads into one fixed buffer, so the size dropped costs no memory: 40000 bytes go as 16384,
  // 16384 and 7232.
  char buffer[16384];
  while (size > 0) {
    const size_t chunk = size < sizeof(buffer) ? static_cast<size_t>(size) : sizeof(buffer);
    if (!ReadExactly(buffer, chunk))
      return false;
    size -= chunk;
  }
  return true;
}

void WebSocket::Shutdown() {
  std::lock_guard<std::mutex> lock(send_mutex_);
  if (socket_ != INVALID_SOCKET)
    shutdown(socket_, SD_BOTH);  // wakes a blocked recv; the socket closes with the object
}

}  // namespace engine
}  // namespace cef_standin
