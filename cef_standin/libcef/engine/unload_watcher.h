// Whether a document has a before-unload handler, as a script added to every
// document sees it: a listener added on the window, a handler property set,
// or one given in the markup (looked at once the document has loaded). A
// close asks the page only then, as the real runtime does.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_UNLOAD_WATCHER_H_
#define CEF_STANDIN_LIBCEF_ENGINE_UNLOAD_WATCHER_H_
#pragma once

#include "libcef/engine/page_script.h"

namespace cef_standin {
namespace engine {

struct UnloadWatcher {
  // In the page's world, where its handlers are added: raises a window event
  // once per document, when the first handler appears. The page could raise
  // the event itself: all it gains is that its own close asks it.
  static const PageScript kPageSide;
  // In the runtime's world: passes that event on through its binding.
  static const PageScript kRelay;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_UNLOAD_WATCHER_H_
