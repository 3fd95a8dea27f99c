// What a page is sent before anything else, and what waits for that: the
// set-up commands (answered before the page goes on), the commands made
// meanwhile (sent in their order once it is set up) and, for a window
// another page opened and this runtime adopted, its opener's resume and the
// requests it made while held. Not locked itself: its page keeps it under
// the page's lock.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_PAGE_SET_UP_H_
#define CEF_STANDIN_LIBCEF_ENGINE_PAGE_SET_UP_H_
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "libcef/engine/json.h"

namespace cef_standin {
namespace engine {

class PageSetUp {
 public:
  using Commands = std::vector<std::pair<std::string, Json> >;

  PageSetUp() = default;

  void Add(Commands commands);
  // The set-up, once: sent as the page is attached.
  Commands TakeSetUp();

  // A command made before the page is set up waits.
  void Wait(const std::string& method, Json params) { waiting_.emplace_back(method, std::move(params)); }
  Commands TakeWaiting();

  // An adopted window waits for its debugger until its set-up is sent (|on_resumed|: its
  // opener's, once it runs).
  void Adopt(std::function<void()> on_resumed, std::vector<Json> held_requests);
  bool waits_for_resume() const { return resume_; }
  // The window runs now (or never will): the opener's resume, once.
  std::function<void()> TakeResume();
  // The requests the adopted window made while held, handled once it is set up.
  std::vector<Json> TakeHeldRequests();
  // The page closed: nothing waits any more.
  void Drop();

 private:
  Commands set_up_;
  Commands waiting_;
  bool resume_ = false;
  std::function<void()> on_resumed_;
  std::vector<Json> held_requests_;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_PAGE_SET_UP_H_
