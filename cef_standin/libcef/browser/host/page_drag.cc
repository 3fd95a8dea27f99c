/*
 * Turns the window's mouse messages into drag steps for the page. OnMouse records the pointer and
 * the left button even with no drag, because Allow and Refuse come later and use that state. A
 * non-null drag_ means a drag is under way; Drop sends its last step and clears it.
 */
#include "libcef/browser/host/page_drag.h"

#include <utility>

namespace cef_standin {

PageDrag::PageDrag(Dispatch dispatch) : dispatch_(std::move(dispatch)) {}

bool PageDrag::OnMouse(UINT message, WPARAM wparam, POINT point) {
  last_mouse_ = point;
  // A move without MK_LBUTTON counts as a release, so the drag still ends when the button-up went
  // elsewhere.
  if (message == WM_LBUTTONDOWN)
    left_button_down_ = true;
  else if (message == WM_LBUTTONUP || (message == WM_MOUSEMOVE && !(wparam & MK_LBUTTON)))
    left_button_down_ = false;
  if (drag_.is_null())
    return false;
  if (message == WM_MOUSEMOVE && left_button_down_) {
    Step("dragOver", point, drag_);
    return true;
  }
  if (!left_button_down_)
    Drop(point);
  return message != WM_LBUTTONUP;  // the release follows the drop, as after a drag
}

void PageDrag::Refuse(const engine::Json& data) {
  Step("dragCancel", last_mouse_, data);
}

void PageDrag::Allow(const engine::Json& data) {
  drag_ = data;
  Step("dragEnter", last_mouse_, data);
  if (!left_button_down_)
    Drop(last_mouse_);  // the button came up before the drag was answered
}

void PageDrag::Drop(POINT point) {
  Step("drop", point, drag_);
  drag_ = engine::Json();
}

void PageDrag::Step(const char* type, POINT point, const engine::Json& data) {
  dispatch_(engine::Json{{"type", type}, {"x", point.x}, {"y", point.y}, {"data", data}});
}

}  // namespace cef_standin
