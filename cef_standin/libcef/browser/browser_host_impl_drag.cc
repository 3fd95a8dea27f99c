// Drags started in the page. The engine holds each one (Input.dragIntercepted)
// until the client's drag handler has seen it: refused, it is cancelled in the
// page; allowed, the window's mouse carries it on (Input.dispatchDragEvent)
// until the button comes up, where it drops.
#include "libcef/browser/browser_host_impl.h"

#include "libcef/browser/engine_drag_data.h"

namespace cef_standin {

void BrowserHostImpl::OnDragIntercepted(const std::string& report) {
  const engine::Json data = engine::Json::parse(report, nullptr, false);
  if (!data.is_object() || !page_)
    return;
  CefRefPtr<CefClient> owner = client();
  CefRefPtr<CefDragHandler> handler = owner ? owner->GetDragHandler() : nullptr;
  bool cancel = close_state_ != CloseState::kNone;
  if (!cancel && handler) {
    CefRefPtr<DragDataImpl> drag_data = EngineDragData::FromEngine(data);
    cancel = handler->OnDragEnter(this, drag_data.get(), EngineDragData::Operations(data));
  }
  if (!page_)
    return;  // the handler closed the browser
  if (cancel) {
    DispatchDragStep("dragCancel", last_mouse_, data);
    return;
  }
  drag_ = data;
  DispatchDragStep("dragEnter", last_mouse_, data);
  if (!left_button_down_)
    EndDrag(last_mouse_);  // the button came up before the drag was answered
}

bool BrowserHostImpl::OnDragMouse(UINT message, WPARAM wparam, POINT point) {
  last_mouse_ = point;
  if (message == WM_LBUTTONDOWN)
    left_button_down_ = true;
  else if (message == WM_LBUTTONUP || (message == WM_MOUSEMOVE && !(wparam & MK_LBUTTON)))
    left_button_down_ = false;
  if (drag_.is_null())
    return false;
  if (message == WM_MOUSEMOVE && left_button_down_) {
    DispatchDragStep("dragOver", point, drag_);
    return true;
  }
  if (!left_button_down_)
    EndDrag(point);
  return message != WM_LBUTTONUP;  // the release follows the drop, as after a drag
}

void BrowserHostImpl::EndDrag(POINT point) {
  DispatchDragStep("drop", point, drag_);
  drag_ = engine::Json();
}

void BrowserHostImpl::DispatchDragStep(const char* type, POINT point, const engine::Json& data) {
  if (page_)
    page_->DispatchDrag(engine::Json{{"type", type}, {"x", point.x}, {"y", point.y}, {"data", data}});
}

}  // namespace cef_standin
