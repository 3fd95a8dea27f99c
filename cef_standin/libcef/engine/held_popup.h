// A window a page opened, held in the engine until the runtime has decided
// about it: the new target waits for its debugger, so it has neither run a
// script nor sent its first request, and its opener waits in window.open as
// it would on a synchronous popup decision.
//
// Whoever holds the last reference decides: Adopt() hands the target to a
// page of the runtime (which resumes it once set up); anything else cancels
// it when the last reference goes, without the request ever leaving the
// engine. Either way the opener hears when the target runs again, which is
// when its window.open returns. Thread-safe.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_HELD_POPUP_H_
#define CEF_STANDIN_LIBCEF_ENGINE_HELD_POPUP_H_
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "libcef/engine/json.h"

namespace cef_standin {
namespace engine {

class DevToolsConnection;

// What the page asked for (Page.windowOpen).
struct WindowOpenRequest {
  std::string url;
  std::string name;
  std::vector<std::string> features;  // as the engine reports them: "width=400", "resizable", ...
  bool user_gesture = false;
};

class HeldPopup {
 public:
  // Held from the moment the engine attached it: its requests wait (Fetch) wherever they were made.
  HeldPopup(std::string target_id, std::string session);
  ~HeldPopup();

  // What the page asked for, once known (before the popup is handed out).
  void set_request(WindowOpenRequest request) { request_ = std::move(request); }
  const WindowOpenRequest& request() const { return request_; }
  const std::string& target_id() const { return target_id_; }

  // Called once the target runs again (on the connection's thread), however it was decided.
  void set_on_resumed(std::function<void()> resumed);

  // What the held session reports (its requests, its going), until it is adopted.
  void OnEvent(const std::string& method, const Json& params);
  bool gone();
  // Hands the held target over: false when it is gone or already decided. |session| is the flat
  // session the target waits on, |paused| the Fetch.requestPaused reports of requests held so far,
  // |resumed| what to call once the new owner lets the target run.
  bool Adopt(std::string* session, std::vector<Json>* paused, std::function<void()>* resumed);
  // Closes the held target unheard (UnheardClose; nothing to do once the engine is gone).
  void Cancel();

 private:
  const std::string target_id_;
  const std::string session_;
  WindowOpenRequest request_;

  std::mutex mutex_;
  bool decided_ = false;
  bool gone_ = false;
  std::vector<Json> paused_;
  std::function<void()> on_resumed_;

  HeldPopup(const HeldPopup&) = delete;
  HeldPopup& operator=(const HeldPopup&) = delete;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_HELD_POPUP_H_
