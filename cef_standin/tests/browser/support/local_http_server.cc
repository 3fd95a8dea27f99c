/*
 * Answers HTTP requests on a loopback socket, one request per connection. Start binds the listener
 * and runs AcceptLoop on its own thread, which gives each accepted socket a thread running Serve;
 * that thread reads the request, records it, picks a reply and writes it. The routes, the handler,
 * the recorded requests, the socket list and the stop flag are shared with the test's thread under
 * mutex_. Stop sets the flag, wakes whatever is blocked and joins the threads; nothing clears the
 * flag again, so a stopped server cannot be reused.
 */
#include "local_http_server.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace test_server {

namespace {

std::string Lower(std::string text) {
  // The cast keeps bytes above 127 from reaching tolower as negative values, for which its
  // behaviour is undefined.
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// send() may take only part of the data, so the loop goes on from the first unsent byte until all
// is out or a call fails.
bool SendAll(SOCKET connection, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    const int n = send(connection, data.data() + sent, static_cast<int>(data.size() - sent), 0);
    if (n <= 0)
      return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// The body goes last, so Serve can cut bytes off the end of the text and leave the headers whole.
std::string Serialize(const Reply& reply) {
  std::ostringstream out;
  out << "HTTP/1.1 " << reply.status << " " << reply.reason << "\r\n";
  for (const auto& header : reply.headers)
    out << header.first << ": " << header.second << "\r\n";
  out << "Content-Length: " << reply.body.size() << "\r\nConnection: close\r\n\r\n" << reply.body;
  return out.str();
}

}  // namespace

std::string ReceivedRequest::Header(const std::string& name, bool* found) const {
  for (const auto& header : headers) {
    if (Lower(header.first) == Lower(name)) {
      if (found)
        *found = true;
      return header.second;
    }
  }
  if (found)
    *found = false;
  return std::string();
}

Reply Reply::Html(const std::string& html) {
  Reply reply;
  reply.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
  reply.body = html;
  return reply;
}

Reply Reply::Redirect(int status, const std::string& location) {
  Reply reply;
  reply.status = status;
  reply.reason = "Redirect";
  reply.headers.emplace_back("Location", location);
  return reply;
}

LocalHttpServer::LocalHttpServer() {
  WSADATA data;
  // Remembered because WSACleanup may only balance a WSAStartup that succeeded.
  winsock_started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

LocalHttpServer::~LocalHttpServer() {
  // Must come first: the threads use this object's members, and destroying a std::thread that is
  // still joinable ends the process.
  Stop();
  if (winsock_started_)
    WSACleanup();
}

bool LocalHttpServer::Start() {
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener_ == INVALID_SOCKET)
    return false;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
  address.sin_port = 0;
  int length = sizeof(address);
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener_, SOMAXCONN) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    closesocket(listener_);
    listener_ = INVALID_SOCKET;
    return false;
  }
  port_ = ntohs(address.sin_port);
  accept_thread_ = std::thread(&LocalHttpServer::AcceptLoop, this);
  return true;
}

void LocalHttpServer::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A second call, such as the destructor's after an explicit Stop, ends here, as does one on a
    // server that never started.
    if (stopping_ || listener_ == INVALID_SOCKET)
      return;
    stopping_ = true;
    // Shutting a socket down ends a recv() blocked on it, without which the join below could wait
    // for a silent client.
    for (SOCKET connection : open_connections_)
      shutdown(connection, SD_BOTH);
  }
  stopped_.notify_all();
  closesocket(listener_);  // ends the blocked accept()
  if (accept_thread_.joinable())
    accept_thread_.join();
  // The threads are moved out under the lock but joined without it, because Serve needs mutex_ to
  // finish and would deadlock otherwise. The accept thread has ended by now, so no thread is added
  // after the swap.
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    threads.swap(connection_threads_);
  }
  for (std::thread& thread : threads)
    thread.join();
}

void LocalHttpServer::Route(const std::string& path, const Reply& reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_[path] = reply;
}

void LocalHttpServer::SetHandler(Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handler_ = std::move(handler);
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::wstring LocalHttpServer::WideUrl(const std::string& path) const {
  const std::string url = Url(path);
  // Widens byte by byte, which is right only for ASCII, so other characters in the path have to be
  // percent-encoded by the caller.
  return std::wstring(url.begin(), url.end());
}

std::vector<ReceivedRequest> LocalHttpServer::Requests() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy, so the caller can walk it while further requests come in.
  return requests_;
}

void LocalHttpServer::ClearRequests() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.clear();
}

void LocalHttpServer::AcceptLoop() {
  while (true) {
    SOCKET connection = accept(listener_, nullptr, nullptr);
    if (connection == INVALID_SOCKET)
      return;
    std::lock_guard<std::mutex> lock(mutex_);
    // The check and both insertions happen under one lock with Stop's flag: a socket is either
    // listed in time for Stop to shut it down, or closed here.
    if (stopping_) {
      closesocket(connection);
      return;
    }
    open_connections_.push_back(connection);
    connection_threads_.emplace_back(&LocalHttpServer::Serve, this, connection);
  }
}

bool LocalHttpServer::ReadRequest(SOCKET connection, ReceivedRequest* request) {
  std::string data;
  size_t head_end = std::string::npos;
  char buffer[4096];
  // Searches all the data after each read, so a blank line split between two reads is still found.
  while ((head_end = data.find("\r\n\r\n")) == std::string::npos) {
    const int n = recv(connection, buffer, sizeof(buffer), 0);
    if (n <= 0)
      return false;
    data.append(buffer, static_cast<size_t>(n));
  }
  std::istringstream head(data.substr(0, head_end));
  std::string line;
  std::getline(head, line);
  std::istringstream request_line(line);
  request_line >> request->method >> request->target;
  // "/a?b=1" gives "/a"; without a query find() returns npos and substr keeps the whole target.
  request->path = request->target.substr(0, request->target.find('?'));
  while (std::getline(head, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
      continue;
    // Skips the spaces after the colon; a header with nothing behind it is kept with an empty
    // value.
    const size_t value = line.find_first_not_of(' ', colon + 1);
    request->headers.emplace_back(line.substr(0, colon),
                                  value == std::string::npos ? std::string() : line.substr(value));
  }
  // Without the header this converts an empty string to 0, and no body is waited for.
  const size_t body_length = static_cast<size_t>(std::atoll(request->Header("Content-Length").c_str()));
  // The last read may have brought the start of the body along; the 4 skips the blank line's
  // "\r\n\r\n".
  request->body = data.substr(head_end + 4);
  while (request->body.size() < body_length) {
    const int n = recv(connection, buffer, sizeof(buffer), 0);
    if (n <= 0)
      return false;
    request->body.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

// Records the request before choosing, so ones that end in a 404 or hang are listed too. The
// handler runs with mutex_ held: handler calls never overlap, and a handler must not call Route,
// Requests or another method that locks, or it deadlocks.
Reply LocalHttpServer::ReplyFor(const ReceivedRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.push_back(request);
  if (handler_) {
    Reply reply = handler_(request);
    if (reply.status != 0)
      return reply;
  }
  auto route = routes_.find(request.path);
  if (route != routes_.end())
    return route->second;
  Reply missing = Reply::Html("<html><head><title>Not Found</title></head><body>missing</body></html>");
  missing.status = 404;
  missing.reason = "Not Found";
  return missing;
}

void LocalHttpServer::WaitUntilStopped() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate is checked before waiting, so a Stop that came earlier is not missed.
  stopped_.wait(lock, [this] { return stopping_; });
}

void LocalHttpServer::Serve(SOCKET connection) {
  ReceivedRequest request;
  if (ReadRequest(connection, &request)) {
    const Reply reply = ReplyFor(request);
    if (reply.hang) {
      WaitUntilStopped();
    } else {
      std::string wire = Serialize(reply);
      // With a body of 10 bytes and cut_after 4, the last 6 bytes of the text go while
      // Content-Length still says 10. The default is the largest size_t, so it cuts nothing.
      if (reply.cut_after < reply.body.size())
        wire.resize(wire.size() - (reply.body.size() - reply.cut_after));
      SendAll(connection, wire);
    }
  }
  shutdown(connection, SD_SEND);
  {
    // The socket leaves the list before it is closed: the system may reuse a closed handle's
    // value, and Stop would then shut down a stranger's socket.
    std::lock_guard<std::mutex> lock(mutex_);
    open_connections_.erase(std::remove(open_connections_.begin(), open_connections_.end(), connection),
                            open_connections_.end());
  }
  closesocket(connection);
}

}  // namespace test_server
