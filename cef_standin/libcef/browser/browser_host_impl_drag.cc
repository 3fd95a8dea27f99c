// Drags started in the page. The engine holds each one (Input.dragIntercepted)
// until the client's drag handler has seen it: refused, it is cancelled in the
// page; allowed, the window's mouse carries it on (PageDrag) until the button
// comes up, where it drops.
#include "libcef/browser/browser_host_impl.h"

#include "libcef/browser/engine_drag_data.h"

namespace cef_standin {

void BrowserHostImpl::OnDragIntercepted(const std::string& report) {
  const engine::Json data = engine::Json::parse(report, nullptr, false);
  if (!data.is_object() || !page_)
    return;
  CefRefPtr<CefClient> owner = client();
  CefRefPtr<CefDragHandler> handler = owner ? owner->GetDragHandler() : nullptr;
  bool cancel = close_.window_closing();
  if (!cancel && handler) {
    CefRefPtr<DragDataImpl> drag_data = EngineDragData::FromEngine(data);
    cancel = handler->OnDragEnter(this, drag_data.get(), EngineDragData::Operations(data));
  }
  if (!page_)
    return;  // the handler closed the browser
  if (cancel)
    drag_.Refuse(data);
  else
    drag_.Allow(data);
}

void BrowserHostImpl::DispatchDragStep(const engine::Json& step) {
  if (page_)
    page_->DispatchDrag(step);
}

}  // namespace cef_standin
