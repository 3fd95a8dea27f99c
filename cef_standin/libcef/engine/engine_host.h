// The engine of this process, from CefInitialize to CefShutdown: its
// process, its protocol connection and this runtime's browser context in
// it. Start() launches the engine and returns at once, so the rest of
// start-up runs while it comes up; Connect() waits for it (bounded). Stop()
// asks it to close and lets the watchdog go. An engine that died is started
// again, with the same options, for the next page (Running()), as the real
// runtime starts a new renderer; the one that died is kept, closed, until
// Stop(), so nothing that still points at it goes stale.
//
// With CEF_STANDIN_SHARED_ENGINE naming the DevToolsActivePort file of an
// engine that is already running, the runtime uses that engine instead of
// starting one (a test run shares one warm engine); its browser context
// keeps it apart from other programs, and Stop() leaves the engine running.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_ENGINE_HOST_H_
#define CEF_STANDIN_LIBCEF_ENGINE_ENGINE_HOST_H_
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "libcef/engine/devtools_connection.h"
#include "libcef/engine/devtools_relay.h"
#include "libcef/engine/engine_process.h"
#include "libcef/engine/popup_targets.h"

namespace cef_standin {
namespace engine {

class EngineHost {
 public:
  // Between a successful Connect() and Stop(); null otherwise.
  static EngineHost* Current();
  // The current engine, started again first when it died (waits for it, bounded); null when
  // there is none or it could not start again.
  static EngineHost* Running();

  // The front ends end first, as on Stop(); then the connection's threads, before the popups
  // they call into go.
  ~EngineHost() {
    relay_.Stop();
    connection_.Close();
  }

  static bool Start(const EngineOptions& options, std::string* error);
  static bool Connect(std::string* error);
  static void Stop();

  DevToolsConnection& connection() { return connection_; }
  // The browser context every page of this runtime opens in.
  const std::string& browser_context() const { return browser_context_; }
  // A new, empty browser context the engine made beside the first one, once (empty when it has not
  // come or was taken): a cookie store's first browser need not wait for one to be made.
  std::string TakeSpareContext();
  // The windows pages open, held until the runtime has decided about them.
  PopupTargets& popups() { return popups_; }
  // Where developer tools front ends reach their pages, through this runtime's connection.
  DevToolsRelay& devtools_relay() { return relay_; }
  // Runs |handler| (on the connection's thread) when the engine is lost
  // while in use: every page is gone with it.
  void SetLostHandler(std::function<void()> handler);

 private:
  EngineHost() = default;

  bool OpenConnection(std::string* error);
  // A WebSocket to the shared engine's port; null with |error| when it is not there.
  std::unique_ptr<MessageTransport> ConnectToSharedEngine(std::string* error);
  // A new engine of the same kind and options, connected; null with |error| when it failed.
  std::unique_ptr<EngineHost> StartAgain(std::string* error);

  EngineOptions options_;
  std::function<void()> lost_handler_;
  std::unique_ptr<EngineProcess> process_;  // null for a shared engine
  std::wstring shared_endpoint_file_;
  DevToolsConnection connection_;
  PopupTargets popups_{&connection_};
  DevToolsRelay relay_{&connection_};  // goes before the connection it relays over
  std::string browser_context_;
  std::mutex spare_mutex_;  // guards |spare_context_|, set on the connection's thread
  std::string spare_context_;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_ENGINE_HOST_H_
