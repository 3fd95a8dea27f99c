/*
 * Stores what a page has to be sent or told later, and hands each part over by swapping it out, so
 * a second take finds nothing and no command goes twice.
 */
#include "libcef/engine/page_set_up.h"

namespace cef_standin {
namespace engine {

void PageSetUp::Add(Commands commands) {
  for (auto& command : commands)
    set_up_.push_back(std::move(command));
}

PageSetUp::Commands PageSetUp::TakeSetUp() {
  Commands commands;
  commands.swap(set_up_);
  return commands;
}

PageSetUp::Commands PageSetUp::TakeWaiting() {
  Commands commands;
  commands.swap(waiting_);
  return commands;
}

void PageSetUp::Adopt(std::function<void()> on_resumed, std::vector<Json> held_requests) {
  resume_ = true;
  on_resumed_ = std::move(on_resumed);
  held_requests_ = std::move(held_requests);
}

std::function<void()> PageSetUp::TakeResume() {
  resume_ = false;
  std::function<void()> resumed;
  resumed.swap(on_resumed_);
  return resumed;
}

std::vector<Json> PageSetUp::TakeHeldRequests() {
  std::vector<Json> held;
  held.swap(held_requests_);
  return held;
}

void PageSetUp::Drop() {
  // The resume is not dropped here: TakeResume() still hands it out after the page closed.
  waiting_.clear();
  held_requests_.clear();
}

}  // namespace engine
}  // namespace cef_standin
