// What the page asks of the person and of the window: its JavaScript
// dialogs (the client's JS dialog handler, else the runtime's own dialog),
// its draggable regions (to the drag handler, at a bounded rate, only when
// they changed) and its location requests (to the geolocation handler; the
// engine's permission follows the answer). UI thread.
#include <algorithm>

#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/browser_registry.h"
#include "libcef/browser/dialogs/default_js_dialog.h"
#include "libcef/browser/dialogs/js_dialog_callback_impl.h"
#include "libcef/browser/dialogs/permission_callbacks.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/engine/json.h"
#include "libcef/net/url.h"
#include "libcef/threads/task_queue.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {

namespace {

// A burst of region changes reaches the client once, with its last state.
constexpr int kRegionDeliveryDelayMs = 50;

CefRefPtr<CefJSDialogHandler> JsDialogHandlerOf(CefRefPtr<CefClient> client) {
  return client ? client->GetJSDialogHandler() : nullptr;
}

cef_jsdialog_type_t DialogType(const std::string& type) {
  if (type == "confirm")
    return JSDIALOGTYPE_CONFIRM;
  if (type == "prompt")
    return JSDIALOGTYPE_PROMPT;
  return JSDIALOGTYPE_ALERT;
}

// The origin of |url| as scheme://host[:port], or empty.
std::wstring OriginOf(const std::string& url) {
  std::wstring origin = net::Url::Parse(ToUtf16(url)).Origin();
  if (!origin.empty() && origin.back() == L'/')
    origin.pop_back();
  return origin;
}

int Clamped(const engine::Json& value) {
  const double number = value.get<double>();
  return static_cast<int>(std::max(-1e9, std::min(1e9, number)));
}

// The watcher's list, or false when the payload is not one.
bool ParseRegions(const std::string& payload, std::vector<CefDraggableRegion>* regions) {
  const engine::Json list = engine::Json::parse(payload, nullptr, false);
  if (!list.is_array())
    return false;
  for (const engine::Json& entry : list) {
    if (!entry.is_array() || entry.size() != 5)
      return false;
    for (const engine::Json& number : entry) {
      if (!number.is_number())
        return false;
    }
    const CefRect rect(Clamped(entry[0]), Clamped(entry[1]), std::max(0, Clamped(entry[2])),
                       std::max(0, Clamped(entry[3])));
    regions->push_back(CefDraggableRegion(rect, entry[4].get<double>() != 0));
  }
  return true;
}

bool SameRegions(const std::vector<CefDraggableRegion>& a, const std::vector<CefDraggableRegion>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const CefDraggableRegion& x, const CefDraggableRegion& y) {
                      return x.bounds == y.bounds && x.draggable == y.draggable;
                    });
}

}  // namespace

void BrowserHostImpl::OnPageDialog(const engine::PageEvent& event) {
  const int dialog = ++last_dialog_;
  dialog_ = dialog;
  dialog_type_ = event.method;
  CefRefPtr<BrowserHostImpl> self = this;  // a handler may close the browser
  if (CefRefPtr<CefJSDialogHandler> handler = JsDialogHandlerOf(client())) {
    CefRefPtr<JsDialogCallbackImpl> callback = new JsDialogCallbackImpl(id_, dialog);
    bool suppress = false;
    const bool handled = event.method == "beforeunload"
                             ? handler->OnBeforeUnloadDialog(this, ToUtf16(event.text), false, callback.get())
                             : handler->OnJSDialog(this, OriginOf(event.url), CefString(), DialogType(event.method),
                                                   ToUtf16(event.text), ToUtf16(event.body), callback.get(), suppress);
    if (handled || dialog_ != dialog)
      return;  // the handler shows its own dialog, or answered already
    if (suppress) {
      AnswerDialog(dialog, false, std::wstring());
      return;
    }
  }
  RunDefaultDialog(dialog, event);
}

void BrowserHostImpl::RunDefaultDialog(int dialog, const engine::PageEvent& event) {
  const std::wstring origin = OriginOf(event.url);
  DefaultJsDialog::Kind kind = DefaultJsDialog::Kind::kAlert;
  std::wstring title = L"JavaScript Alert";
  std::wstring message = ToUtf16(event.text);
  if (event.method == "beforeunload") {
    kind = DefaultJsDialog::Kind::kLeave;
    title = L"JavaScript Confirm";
    message = (message.empty() ? L"" : message + L"\n\n") + L"Is it OK to leave/reload this page?";
  } else if (event.method == "confirm") {
    kind = DefaultJsDialog::Kind::kConfirm;
    title = L"JavaScript Confirm";
  } else if (event.method == "prompt") {
    kind = DefaultJsDialog::Kind::kPrompt;
    title = L"JavaScript Prompt";
  }
  if (kind != DefaultJsDialog::Kind::kLeave && !origin.empty())
    title += L" - " + origin;
  DefaultJsDialog box(kind, title, message, ToUtf16(event.body));
  DefaultJsDialog* outer = default_dialog_;
  default_dialog_ = &box;
  HWND window = window_handle();
  const bool accepted = box.Run(window ? GetAncestor(window, GA_ROOT) : nullptr);
  default_dialog_ = outer;
  AnswerDialog(dialog, accepted, box.input());
  if (CefRefPtr<CefJSDialogHandler> handler = JsDialogHandlerOf(client()))
    handler->OnDialogClosed(this);
}

void BrowserHostImpl::AnswerDialog(int dialog, bool success, const std::wstring& input) {
  if (dialog == 0 || dialog != dialog_)
    return;
  dialog_ = 0;
  if (dialog_type_ == "beforeunload" && !success && unload_pending_) {
    unload_settling_ = true;  // the person stays: the next close asks again once this one ended
    if (page_)
      page_->RefuseUnload();
    return;
  }
  if (page_)
    page_->AnswerDialog(success, ToUtf8(input));
}

void BrowserHostImpl::ResetDialogs() {
  if (CefRefPtr<CefJSDialogHandler> handler = JsDialogHandlerOf(client()))
    handler->OnResetDialogState(this);
  dialog_ = 0;
  if (default_dialog_)
    default_dialog_->Cancel();
  CancelLocationRequests();
}

void BrowserHostImpl::OnPageRegions(const std::string& payload) {
  std::vector<CefDraggableRegion> regions;
  if (!ParseRegions(payload, &regions))
    return;
  pending_regions_.swap(regions);
  if (regions_delivery_posted_)
    return;
  // By id: a browser that closes meanwhile is not kept for it.
  const int id = id_;
  regions_delivery_posted_ =
      ThreadRegistry::Get().Post(TID_UI, new FunctionTask([id] {
                                   if (CefRefPtr<BrowserHostImpl> browser = BrowserRegistry::Get().Find(id))
                                     browser->DeliverRegions();
                                 }),
                                 kRegionDeliveryDelayMs);
}

void BrowserHostImpl::DeliverRegions() {
  regions_delivery_posted_ = false;
  if (close_state_ == CloseState::kClosed || SameRegions(pending_regions_, regions_))
    return;
  regions_ = pending_regions_;
  CefRefPtr<CefClient> owner = client();
  if (CefRefPtr<CefDragHandler> handler = owner ? owner->GetDragHandler() : nullptr)
    handler->OnDraggableRegionsChanged(this, regions_);
}

void BrowserHostImpl::OnLocationRequested(const engine::PageEvent& event) {
  const int request = ++last_location_request_;
  location_requests_[request] = LocationRequest{event.text, ToUtf8(OriginOf(event.url))};
  CefRefPtr<CefClient> owner = client();
  CefRefPtr<CefGeolocationHandler> handler = owner ? owner->GetGeolocationHandler() : nullptr;
  CefRefPtr<GeolocationCallbackImpl> callback = new GeolocationCallbackImpl(id_, request);
  if (!handler || !handler->OnRequestGeolocationPermission(this, event.url, request, callback.get()))
    callback->Continue(false);
}

void BrowserHostImpl::AnswerLocation(int request, bool allow) {
  auto found = location_requests_.find(request);
  if (found == location_requests_.end())
    return;
  const LocationRequest asked = found->second;
  location_requests_.erase(found);
  if (page_)
    page_->AnswerLocation(asked.engine_id, asked.origin, allow);
}

void BrowserHostImpl::CancelLocationRequests() {
  std::map<int, LocationRequest> pending;
  pending.swap(location_requests_);
  CefRefPtr<CefClient> owner = client();
  CefRefPtr<CefGeolocationHandler> handler = owner ? owner->GetGeolocationHandler() : nullptr;
  for (const auto& request : pending) {
    if (handler)
      handler->OnCancelGeolocationPermission(this, request.first);
  }
}

}  // namespace cef_standin
