// A small HTTP/1.1 server on 127.0.0.1 for the runtime's tests: answers
// from a table of routes (or a handler), records every request it got, and
// can hold a request unanswered until it is stopped.
#ifndef CEF_STANDIN_TESTS_BROWSER_SUPPORT_LOCAL_HTTP_SERVER_H_
#define CEF_STANDIN_TESTS_BROWSER_SUPPORT_LOCAL_HTTP_SERVER_H_
#pragma once

#include <windows.h>
#include <winsock2.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test_server {

typedef std::vector<std::pair<std::string, std::string> > Headers;

struct ReceivedRequest {
  std::string method;
  std::string target;  // path and query as in the request line
  std::string path;    // without the query
  Headers headers;
  std::string body;
  // First header of that name (case-insensitive), or empty; |found| tells
  // whether it was there at all.
  std::string Header(const std::string& name, bool* found = nullptr) const;
};

struct Reply {
  int status = 200;
  std::string reason = "OK";
  Headers headers;
  std::string body;
  // Keep the connection open and never answer (until Stop()).
  bool hang = false;
  // Send only this many bytes of the body, then close the connection (the
  // headers still announce the whole body): a transfer that breaks off.
  size_t cut_after = static_cast<size_t>(-1);

  static Reply Html(const std::string& html);
  static Reply Redirect(int status, const std::string& location);
};

class LocalHttpServer {
 public:
  typedef std::function<Reply(const ReceivedRequest&)> Handler;

  LocalHttpServer();
  ~LocalHttpServer();

  // Listens on 127.0.0.1 at a free port; false on failure.
  bool Start();
  void Stop();

  // The reply for a path (the query is not looked at). Unknown paths get 404.
  void Route(const std::string& path, const Reply& reply);
  // Asked first; a reply with status 0 falls through to the routes.
  void SetHandler(Handler handler);

  int port() const { return port_; }
  std::string Url(const std::string& path) const;
  std::wstring WideUrl(const std::string& path) const;

  std::vector<ReceivedRequest> Requests();
  void ClearRequests();

 private:
  void AcceptLoop();
  void Serve(SOCKET connection);
  bool ReadRequest(SOCKET connection, ReceivedRequest* request);
  Reply ReplyFor(const ReceivedRequest& request);
  void WaitUntilStopped();

  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::thread accept_thread_;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::vector<std::thread> connection_threads_;
  std::vector<SOCKET> open_connections_;
  std::map<std::string, Reply> routes_;
  Handler handler_;
  std::vector<ReceivedRequest> requests_;
  bool winsock_started_ = false;

  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;
};

}  // namespace test_server

#endif  // CEF_STANDIN_TESTS_BROWSER_SUPPORT_LOCAL_HTTP_SERVER_H_
