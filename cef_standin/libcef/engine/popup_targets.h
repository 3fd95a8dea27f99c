// New windows in the engine. The browser session auto-attaches to every new
// page target and holds it before it runs (waitForDebuggerOnStart): a window
// opened by one of this runtime's pages is paired with the opener's
// Page.windowOpen (what the page asked for) and given to the opener as a
// HeldPopup; every other target (this runtime's own new pages, pages of
// other programs sharing the engine) is let go at once.
//
// Events arrive on the connection's thread; pages register from any thread.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_POPUP_TARGETS_H_
#define CEF_STANDIN_LIBCEF_ENGINE_POPUP_TARGETS_H_
#pragma once

#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "libcef/engine/held_popup.h"
#include "libcef/engine/json.h"

namespace cef_standin {
namespace engine {

class DevToolsConnection;
class EnginePage;

class PopupTargets {
 public:
  explicit PopupTargets(DevToolsConnection* connection) : connection_(connection) {}

  // Asks the engine to hold new targets, without waiting: asked beside the engine's first
  // command, both are answered in one round trip. |deadline_ms|: how long the answer may take.
  void Ask(unsigned deadline_ms);
  // Waits for that answer; false with |error| when the engine refused or gave none.
  bool Started(std::string* error);

  // The pages whose new windows are this runtime's, by target id.
  void AddPage(const std::string& target_id, std::weak_ptr<EnginePage> page);
  void RemovePage(const std::string& target_id);
  // The page |opener_target| asked for a window (its Page.windowOpen); false when the page is not
  // known here. The page waits in window.open until the window runs: so a window asked for
  // earlier whose target has not come by now never will (the engine reported the call, then
  // opened nothing), nor will one whose target has not come within kWindowArrivesWithinMs; the
  // page hears that either was decided.
  bool OnWindowOpen(const std::string& opener_target, WindowOpenRequest request);
  // How many of the windows held lately still exist in the engine (not on the connection's thread).
  int CountLiveHeld();

 private:
  // The engine makes a window's target as its page asks for it: one not here by then never comes.
  static constexpr unsigned kWindowArrivesWithinMs = 5000;

  struct Asked {
    unsigned serial;
    WindowOpenRequest request;
  };
  struct Opener {
    std::weak_ptr<EnginePage> page;
    std::deque<Asked> requests;                       // asked for, target not seen yet
    std::deque<std::shared_ptr<HeldPopup> > targets;  // held, request not paired yet
  };

  void OnEvent(const std::string& method, const Json& params);
  void OnAttached(const Json& params);
  // Lets a target this runtime does not hold run on, and leaves it.
  void Release(const std::string& session);
  // Pairs what |opener| asked for with the targets it made, in order, and hands each pair to it.
  void Pair(const std::string& opener_target);
  // The window |serial| of |opener_target| is still without its target: it is not made.
  void GiveUp(const std::string& opener_target, unsigned serial);
  // Holds the new target |target_id| of |opener|: its requests wait from now on.
  void Hold(const std::string& opener, const std::string& target_id, const std::string& session);

  DevToolsConnection* const connection_;  // owned by the engine host, as this is
  std::mutex mutex_;                      // guards |openers_|
  std::map<std::string, Opener> openers_;
  std::deque<std::string> held_lately_;  // target ids, the latest few thousand
  unsigned next_serial_ = 0;
  std::future<std::string> asked_;  // the error of the engine's answer to Ask(), empty for none

  PopupTargets(const PopupTargets&) = delete;
  PopupTargets& operator=(const PopupTargets&) = delete;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_POPUP_TARGETS_H_
