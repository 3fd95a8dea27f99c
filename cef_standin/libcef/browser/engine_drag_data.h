// What a drag started in the page carries, from the engine's report of it
// (Input.DragData): a link (text/uri-list with its title), text, markup with
// its base URL, files; and the operations its source allows.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_ENGINE_DRAG_DATA_H_
#define CEF_STANDIN_LIBCEF_BROWSER_ENGINE_DRAG_DATA_H_
#pragma once

#include "include/cef_drag_handler.h"
#include "libcef/browser/drag_data_impl.h"
#include "libcef/engine/json.h"

namespace cef_standin {

class EngineDragData {
 public:
  // Read-only, as the drag handler is given it.
  static CefRefPtr<DragDataImpl> FromEngine(const engine::Json& data);
  // The engine's bits (copy 1, link 2, move 16) are CEF's.
  static CefDragHandler::DragOperationsMask Operations(const engine::Json& data);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_ENGINE_DRAG_DATA_H_
