// One connection of the developer tools front end, relayed to the inspected
// page over the runtime's own connection to the engine. The front end speaks
// as to a page's own socket (commands without a session); the link attaches
// to the page (a flat session of its own) and carries each command into that
// session and each reply and event back, together with the sessions the front
// end attaches below the page (frames, workers). It ends when the front end
// closes, the page goes, or End() is called.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_FRONT_END_LINK_H_
#define CEF_STANDIN_LIBCEF_ENGINE_FRONT_END_LINK_H_
#pragma once

#include <winsock2.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "libcef/engine/json.h"
#include "libcef/engine/message_writer.h"
#include "libcef/engine/web_socket.h"

namespace cef_standin {
namespace engine {

class DevToolsConnection;

class FrontEndLink : public std::enable_shared_from_this<FrontEndLink> {
 public:
  // Hears the inspected page's address whenever the front end learns it (its first look at
  // the page, each main-frame navigation): as an embedder titles the tools' window.
  using InspectedUrl = std::function<void(const std::string& url)>;
  // What a request's path may reach: the page target and who hears its address.
  struct Inspection {
    std::string target;  // empty: the path is refused
    InspectedUrl inspected_url;
  };
  using InspectionOfPath = std::function<Inspection(const std::string& path)>;

  // |engine| outlives the link (the relay ends every link before the connection goes).
  FrontEndLink(DevToolsConnection* engine, SOCKET accepted);
  // Joins the link's thread.
  ~FrontEndLink();

  // Starts the link's thread: the upgrade, then the relay.
  void Start(InspectionOfPath inspection_of_path);
  // Any thread, without waiting for the engine: closes the front end's connection and gives
  // up an attach still waiting for its answer; the link ends.
  void End();
  bool finished() const { return finished_; }
  // The path the front end came by; empty before its upgrade.
  std::string path();

 private:
  void Run(const InspectionOfPath& inspection_of_path);
  bool Attach(const std::string& target);
  // The engine's answer to the attach (its reading thread); an empty session: refused or late.
  void Attached(const std::string& session);
  void Detach();
  void FromFrontEnd(const std::string& text);
  void FromEngine(const std::string& session, const std::string& method, const Json& params);
  void Follow(const std::string& session);
  void ToFrontEnd(const Json& message);
  void TellInspectedUrl(const std::string& url);

  DevToolsConnection* const engine_;
  WebSocket socket_;
  MessageWriter writer_;  // to the front end; goes before the socket
  std::thread thread_;
  std::atomic<bool> finished_{false};
  std::mutex mutex_;  // guards everything below
  std::condition_variable attach_changed_;
  bool ended_ = false;
  bool attach_answered_ = false;
  std::string path_;
  InspectedUrl inspected_url_;
  std::string session_;                         // the link's own session with the page
  std::map<std::string, std::string> parents_;  // sessions below the page -> the session above

  FrontEndLink(const FrontEndLink&) = delete;
  FrontEndLink& operator=(const FrontEndLink&) = delete;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_FRONT_END_LINK_H_
