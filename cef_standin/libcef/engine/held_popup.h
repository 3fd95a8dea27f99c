// A window a page opened, held in the engine until the runtime has decided
// about it: the new target waits for its debugger, so it has neither run a
// script nor sent its first request, and its opener waits in window.open as
// it would on a synchronous popup decision.
//
// Whoever holds the last reference decides: Adopt() hands the target to a
// page of the runtime (which resumes it once set up); anything else cancels
// it when the last reference goes, without the request ever leaving the
// engine. Thread-safe.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_HELD_POPUP_H_
#define CEF_STANDIN_LIBCEF_ENGINE_HELD_POPUP_H_
#pragma once

#include <mutex>
#include <string>
#include <vector>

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
  HeldPopup(std::string target_id, std::string session, WindowOpenRequest request);
  ~HeldPopup();

  const WindowOpenRequest& request() const { return request_; }
  const std::string& target_id() const { return target_id_; }

  // The target went while held (its session detached): no page can adopt it.
  void MarkGone();
  bool gone();
  // Hands the held target over: false when it is gone or already decided. |session| is the flat
  // session the target waits on.
  bool Adopt(std::string* session);
  // Closes the held target unheard (nothing to do once the engine is gone): its navigation is held at the request stage, the target
  // resumed (its opener waits until then) and closed.
  void Cancel();
  // Closes |target_id|, waiting for its debugger on |session|, that way.
  static void CloseUnheard(DevToolsConnection& connection, const std::string& target_id, const std::string& session);

 private:
  const std::string target_id_;
  const std::string session_;
  const WindowOpenRequest request_;

  std::mutex mutex_;
  bool decided_ = false;
  bool gone_ = false;

  HeldPopup(const HeldPopup&) = delete;
  HeldPopup& operator=(const HeldPopup&) = delete;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_HELD_POPUP_H_
