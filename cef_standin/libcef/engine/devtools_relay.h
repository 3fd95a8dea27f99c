// Where the developer tools front end reaches an inspected page: a loopback
// WebSocket this runtime serves, at a path nobody can guess (a fresh random
// token for each tools browser), relayed to the page over the runtime's own
// connection to the engine (FrontEndLink). The engine itself opens no port;
// whoever does not hold a token gets 404 for every path, /json/list too.
// Listens from the first tools browser to Stop().
#ifndef CEF_STANDIN_LIBCEF_ENGINE_DEVTOOLS_RELAY_H_
#define CEF_STANDIN_LIBCEF_ENGINE_DEVTOOLS_RELAY_H_
#pragma once

#include <winsock2.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "libcef/engine/front_end_link.h"

namespace cef_standin {
namespace engine {

class DevToolsConnection;

class DevToolsRelay {
 public:
  // |engine| outlives the relay.
  explicit DevToolsRelay(DevToolsConnection* engine) : engine_(engine) {}
  ~DevToolsRelay();

  // Any thread. The address ("127.0.0.1:PORT/TOKEN", as the front end's ws= parameter takes it)
  // at which the tools browser |tools_id| reaches the page target |target|; empty when the relay
  // cannot listen.
  // |inspected_url| hears the page's address as the front end learns it (any thread).
  std::string Admit(const std::string& target, int tools_id, std::function<void(const std::string&)> inspected_url);
  // Any thread: the tools browser |tools_id| closed; its address is refused from now on and its
  // front end's connections end.
  void Revoke(int tools_id);
  // Ends every link and stops listening; nothing is admitted afterwards.
  void Stop();

 private:
  struct Admission {
    std::string target;
    int tools_id;
    std::function<void(const std::string&)> inspected_url;
  };

  bool Listen();
  void AcceptLoop();
  // What a request's path reaches; no target for any path that is not an admitted token's.
  FrontEndLink::Inspection InspectionOfPath(const std::string& path);
  // Ends and lets go of the links that finished, and (unless |only_finished|) those that came by
  // one of |paths|; with the lock held. The caller lets the last references go after the lock.
  std::vector<std::shared_ptr<FrontEndLink> > TakeLinks(bool only_finished, const std::vector<std::string>& paths);

  DevToolsConnection* const engine_;
  std::mutex mutex_;  // guards everything below
  bool stopped_ = false;
  SOCKET listener_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  HANDLE stop_event_ = nullptr;
  HANDLE accept_event_ = nullptr;  // the listener's: a connection is waiting
  std::thread acceptor_;
  std::map<std::string, Admission> admitted_;  // by path ("/TOKEN")
  std::vector<std::shared_ptr<FrontEndLink> > links_;

  DevToolsRelay(const DevToolsRelay&) = delete;
  DevToolsRelay& operator=(const DevToolsRelay&) = delete;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_DEVTOOLS_RELAY_H_
