// Drags, draggable regions and location access.
#include "src/browser/app_context.h"
#include "src/browser/browser_client.h"
#include "src/browser/url_origin.h"

bool BrowserClient::OnDragEnter(CefRefPtr<CefBrowser> /*browser*/,
                                CefRefPtr<CefDragData> /*drag_data*/,
                                CefDragHandler::DragOperationsMask mask) {
  return (mask & DRAG_OPERATION_LINK) != 0;  // Links are not dropped into the browser.
}

void BrowserClient::OnDraggableRegionsChanged(CefRefPtr<CefBrowser> /*browser*/,
                                              const std::vector<CefDraggableRegion>& regions) {
  NotifyDraggableRegions(regions);
}

bool BrowserClient::OnRequestGeolocationPermission(CefRefPtr<CefBrowser> /*browser*/,
                                                   const CefString& requesting_url,
                                                   int /*request_id*/,
                                                   CefRefPtr<CefGeolocationCallback> callback) {
  // The service's own pages get location access without a prompt; no other page does.
  if (!IsSameOrigin(requesting_url.ToString(), AppContext::Get()->StartUrl()))
    return false;
  callback->Continue(true);
  return true;
}
