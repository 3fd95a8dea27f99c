// Closes a page target that still waits for its debugger (a window the runtime refused, or
// adopted and closed before it ran) without anything of it leaving the engine.
//
// The target must run before it closes: its opener waits in window.open until then, and a target
// closed while waiting leaves it waiting for ever. But once running, its navigation goes on
// whatever else was asked of it, and a request held by Fetch is let go as the session detaches.
// So every request it makes is failed before it is sent, and the target is closed only once its
// navigation ended: a request failed, or the frame stopped loading. Lives on the connection's
// reading thread, kept by the event handler it sets on the target's session until that detaches.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_UNHEARD_CLOSE_H_
#define CEF_STANDIN_LIBCEF_ENGINE_UNHEARD_CLOSE_H_
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libcef/engine/json.h"

namespace cef_standin {
namespace engine {

class DevToolsConnection;

class UnheardClose : public std::enable_shared_from_this<UnheardClose> {
 public:
  // |paused|: Fetch.requestPaused reports of the target that were held before (failed first).
  // |may_request|: the window may still navigate over the network (false for a window known to
  // open about:blank, data: and the like, closed as soon as it runs). |resumed| is called once
  // the target runs again.
  static void Start(DevToolsConnection& connection,
                    std::string target_id,
                    std::string session,
                    std::vector<Json> paused,
                    bool may_request,
                    std::function<void()> resumed);

  // Whether a window opening |url| may send a request out of the engine.
  static bool MayRequest(const std::string& url);

 private:
  UnheardClose(DevToolsConnection& connection, std::string target_id, std::string session);

  void OnEvent(const std::string& method, const Json& params);
  void Fail(const Json& paused);
  void CloseTarget();

  DevToolsConnection& connection_;  // outlives every reply and handler: they go before it
  const std::string target_id_;
  const std::string session_;
  std::atomic<bool> closing_{false};
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_UNHEARD_CLOSE_H_
