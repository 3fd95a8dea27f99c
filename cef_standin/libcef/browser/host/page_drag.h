// The drag the page started and the client allowed, carried by the
// window's mouse: each move with the left button held is a drag-over, the
// button's release (or a move without it) drops it. The engine holds a drag
// until the client has answered, so the mouse is followed all along. UI
// thread.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_HOST_PAGE_DRAG_H_
#define CEF_STANDIN_LIBCEF_BROWSER_HOST_PAGE_DRAG_H_
#pragma once

#include <windows.h>

#include <functional>

#include "libcef/engine/json.h"

namespace cef_standin {

class PageDrag {
 public:
  // Sends a step of the drag to the page (Input.dispatchDragEvent's parameters).
  using Dispatch = std::function<void(const engine::Json& step)>;

  explicit PageDrag(Dispatch dispatch);

  // Every mouse message of the window passes here first; true when the drag took it.
  bool OnMouse(UINT message, WPARAM wparam, POINT point);
  // The client refused the drag the engine holds (its DragData |data|): the page's drag ends.
  void Refuse(const engine::Json& data);
  // The client allowed it: it enters where the mouse is, and drops at once when the button
  // came up meanwhile.
  void Allow(const engine::Json& data);

 private:
  void Drop(POINT point);
  void Step(const char* type, POINT point, const engine::Json& data);

  const Dispatch dispatch_;
  engine::Json drag_;  // the allowed drag's DragData; null when none
  POINT last_mouse_ = {0, 0};
  bool left_button_down_ = false;

  PageDrag(const PageDrag&) = delete;
  PageDrag& operator=(const PageDrag&) = delete;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_HOST_PAGE_DRAG_H_
