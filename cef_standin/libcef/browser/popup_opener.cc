/*
 * Carries a page's window request from the engine to a new popup browser. OpenFromPage turns the
 * engine's request into a PopupAsk and posts it to the IO thread, where AskAndCreate prepares the
 * creation parameters, lets the client's life span handler change or cancel them, and passes them
 * to BrowserHostImpl. The held popup travels along as a shared pointer, so the engine's window
 * stays held until the browser takes it or the task drops it.
 */
#include "libcef/browser/popup_opener.h"

#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/popup_features.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/process/timeline.h"
#include "libcef/threads/task_queue.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {

namespace {

// What CEF proposes before the client has its say, into a fresh window info.
void SetDefaultPopupWindowInfo(HWND opener_window, CefWindowInfo& info) {
  info.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE;
  info.x = info.y = info.width = info.height = CW_USEDEFAULT;
  // The parent is the opener's top-level window, not the browser window itself, which may be a
  // child.
  info.parent_window = opener_window ? GetAncestor(opener_window, GA_ROOT) : nullptr;
}

}  // namespace

bool PopupOpener::OpenFromPage(CefRefPtr<BrowserHostImpl> opener, std::shared_ptr<engine::HeldPopup> popup) {
  if (!opener || !popup)
    return false;
  // This refers into the popup, so what the task needs is copied into a PopupAsk, which the lambda
  // captures by value.
  const engine::WindowOpenRequest& asked = popup->request();
  PopupAsk request;
  request.url = asked.url;
  request.frame_name = asked.name == "_blank" ? std::string() : asked.name;  // no name: a new window each time
  PopupFeatures::Parse(asked.features, &request.features);
  request.disposition = PopupFeatures::Disposition(asked.features);
  request.user_gesture = asked.user_gesture;
  if (Timeline::On())
    Timeline::Mark("browser " + std::to_string(opener->GetIdentifier()) + "'s page opened a window");
  // The last reference to |popup| closes the window unmade, wherever the task ends.
  return ThreadRegistry::Get().Post(
      TID_IO, new FunctionTask([opener, request, popup] { AskAndCreate(opener, request, popup); }), 0);
}

void PopupOpener::AskAndCreate(CefRefPtr<BrowserHostImpl> opener,
                               const PopupAsk& request,
                               std::shared_ptr<engine::HeldPopup> popup) {
  BrowserCreateParams params;
  SetDefaultPopupWindowInfo(opener->window_handle(), params.window_info);
  // Settings start as the opener's; the handler may change them in place, as it may the window
  // info.
  params.settings = opener->settings();
  params.url = ToUtf16(request.url);
  params.request_context.Reset(opener->request_context());
  params.is_popup = true;
  params.opener_id = opener->GetIdentifier();
  params.engine_popup = popup;
  CefRefPtr<CefClient> client = opener->client();
  if (!client)
    return;  // the opener has closed meanwhile
  bool no_javascript_access = false;
  // Without a life span handler the popup goes ahead with the defaults.
  CefRefPtr<CefLifeSpanHandler> handler = client->GetLifeSpanHandler();
  if (handler && handler->OnBeforePopup(opener.get(), opener->GetMainFrame(), request.url, request.frame_name,
                                        request.disposition, request.user_gesture, request.features, params.window_info,
                                        client, params.settings, &no_javascript_access))
    return;  // the client cancelled the popup
  // Set only after the handler has run, since it may have put another client in the local
  // variable.
  params.client.Reset(client);
  Timeline::Mark("OnBeforePopup allowed the window");
  BrowserHostImpl::CreateLater(params);
}

}  // namespace cef_standin
