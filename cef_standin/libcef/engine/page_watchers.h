// Scripts the runtime adds to every document of a page, each reporting to
// the runtime through a binding of its own: the draggable regions, and a
// gate in front of the page's location requests (the engine has no event
// for a permission request, so the page's geolocation calls wait there
// until the runtime has decided and set the engine's permission). The gate
// is in the page's world, where the page calls it; it asks through a relay
// in the runtime's world, so what reaches the runtime is only "this frame
// asks", and the frame's address is the engine's.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_PAGE_WATCHERS_H_
#define CEF_STANDIN_LIBCEF_ENGINE_PAGE_WATCHERS_H_
#pragma once

#include <string>

#include "libcef/engine/page_script.h"

namespace cef_standin {
namespace engine {

struct PageWatchers {
  // Payload: JSON [[x, y, width, height, 1 drag | 0 no-drag], ...] in
  // document order, in the viewport's pixels; sent after load and after a
  // change (at most every 100 ms), never twice the same.
  static const PageScript kRegionsWatcher;
  static const PageScript kLocationGate;
  // Payload: the gate's request number n (decimal); the runtime lets it go
  // on with LocationGo(n) in the relay's script context.
  static const PageScript kLocationRelay;
  static std::string LocationGo(long long request_id);
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_PAGE_WATCHERS_H_
