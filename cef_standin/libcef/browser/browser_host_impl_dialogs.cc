// What the page asks of the person and of the window: its JavaScript
// dialogs (the client's JS dialog handler, else the runtime's own dialog),
// its draggable regions (to the drag handler, at a bounded rate, only when
// they changed) and its location requests (to the geolocation handler; the
// engine's permission follows the answer). UI thread.
#include "libcef/browser/browser_host_impl.h"

#include "libcef/browser/dialogs/default_js_dialog.h"
#include "libcef/browser/dialogs/js_dialog_callback_impl.h"
#include "libcef/browser/dialogs/permission_callbacks.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/net/url.h"

namespace cef_standin {

namespace {

CefRefPtr<CefJSDialogHandler> JsDialogHandlerOf(CefRefPtr<CefClient> client) {
  return client ? client->GetJSDialogHandler() : nullptr;
}

// Before-unload has no value here and would come out as an alert, but OnPageDialog sends that type
// to OnBeforeUnloadDialog and never converts it.
cef_jsdialog_type_t DialogType(PageDialogs::Type type) {
  if (type == PageDialogs::Type::kConfirm)
    return JSDIALOGTYPE_CONFIRM;
  if (type == PageDialogs::Type::kPrompt)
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

}  // namespace

// Opens an entry in |dialogs_| first, so that every way of answering (callback, suppression,
// default box) ends in AnswerDialog under the same number. The client's handler is asked before
// the runtime's own box is shown.
void BrowserHostImpl::OnPageDialog(const engine::event::Dialog& event) {
  const PageDialogs::Type type = PageDialogs::TypeOf(event.type);
  const int dialog = dialogs_.Open(type);
  CefRefPtr<BrowserHostImpl> self = this;  // a handler may close the browser
  if (CefRefPtr<CefJSDialogHandler> handler = JsDialogHandlerOf(client())) {
    CefRefPtr<JsDialogCallbackImpl> callback = new JsDialogCallbackImpl(id_, dialog);
    bool suppress = false;
    const bool handled =
        type == PageDialogs::Type::kBeforeUnload
            ? handler->OnBeforeUnloadDialog(this, ToUtf16(event.message), false, callback.get())
            : handler->OnJSDialog(this, OriginOf(event.url), CefString(), DialogType(type), ToUtf16(event.message),
                                  ToUtf16(event.default_prompt), callback.get(), suppress);
    // A handler that returns false may still have run its callback during the call; the entry is
    // then closed, and a default box would ask the person a second time.
    if (handled || !dialogs_.IsOpen(dialog))
      return;  // the handler shows its own dialog, or answered already
    // Only OnJSDialog can set |suppress|; the page then gets a refusal with empty input and no box
    // appears.
    if (suppress) {
      AnswerDialog(dialog, false, std::wstring());
      return;
    }
  }
  RunDefaultDialog(dialog, type, event);
}

void BrowserHostImpl::RunDefaultDialog(int dialog, PageDialogs::Type type, const engine::event::Dialog& event) {
  const std::wstring origin = OriginOf(event.url);
  DefaultJsDialog::Kind kind = DefaultJsDialog::Kind::kAlert;
  std::wstring title = L"JavaScript Alert";
  std::wstring message = ToUtf16(event.message);
  if (type == PageDialogs::Type::kBeforeUnload) {
    kind = DefaultJsDialog::Kind::kLeave;
    title = L"JavaScript Confirm";
    // A page message "Unsaved" gives "Unsaved", a blank line and the question; an empty one gives
    // the question alone.
    message = (message.empty() ? L"" : message + L"\n\n") + L"Is it OK to leave/reload this page?";
  } else if (type == PageDialogs::Type::kConfirm) {
    kind = DefaultJsDialog::Kind::kConfirm;
    title = L"JavaScript Confirm";
  } else if (type == PageDialogs::Type::kPrompt) {
    kind = DefaultJsDialog::Kind::kPrompt;
    title = L"JavaScript Prompt";
  }
  if (kind != DefaultJsDialog::Kind::kLeave && !origin.empty())
    title += L" - " + origin;
  DefaultJsDialog box(kind, title, message, ToUtf16(event.default_prompt));
  // |box| lives on this stack frame, so its registration has to end before the return; EndDefault
  // gets back the |outer| that was registered before it.
  DefaultJsDialog* outer = dialogs_.ShowDefault(&box);
  HWND window = window_handle();
  const bool accepted = box.Run(window ? GetAncestor(window, GA_ROOT) : nullptr);
  dialogs_.EndDefault(outer);
  AnswerDialog(dialog, accepted, box.input());
  // The client is looked up again because the browser may have closed and released it while the
  // box was up.
  if (CefRefPtr<CefJSDialogHandler> handler = JsDialogHandlerOf(client()))
    handler->OnDialogClosed(this);
}

// |type| is set only when Answer accepts the number, so it must not be read before that check.
void BrowserHostImpl::AnswerDialog(int dialog, bool success, const std::wstring& input) {
  PageDialogs::Type type;
  if (!dialogs_.Answer(dialog, &type))
    return;
  // OnPersonStayed is consulted only for a refused before-unload. When it returns true,
  // RefuseUnload replaces the plain answer, and OnUnloadRefused later repeats a close asked for in
  // between; otherwise the refusal goes to the page like any other answer.
  if (type == PageDialogs::Type::kBeforeUnload && !success && close_.OnPersonStayed()) {
    // The next close asks again once the engine ended this one.
    if (page_)
      page_->RefuseUnload();
    return;
  }
  if (page_)
    page_->AnswerDialog(success, ToUtf8(input));
}

// Needs the client still in place: FinishClose calls this before ReleaseReferences, or the
// handlers would hear nothing.
void BrowserHostImpl::ResetDialogs() {
  if (CefRefPtr<CefJSDialogHandler> handler = JsDialogHandlerOf(client()))
    handler->OnResetDialogState(this);
  dialogs_.Reset();
  CancelLocationRequests();
}

void BrowserHostImpl::DeliverRegions() {
  std::vector<CefDraggableRegion> regions;
  if (!regions_.DeliveryDue(&regions) || close_.closed())
    return;
  CefRefPtr<CefClient> owner = client();
  if (CefRefPtr<CefDragHandler> handler = owner ? owner->GetDragHandler() : nullptr)
    handler->OnDraggableRegionsChanged(this, regions);
}

void BrowserHostImpl::OnLocationRequested(const engine::event::LocationRequested& event) {
  // The handler and its callback know the request by this number; the engine's own id and the
  // origin wait in the entry until AnswerLocation needs them.
  const int request = location_requests_.Add(LocationRequests::Request{event.request_id, ToUtf8(OriginOf(event.url))});
  CefRefPtr<CefClient> owner = client();
  CefRefPtr<CefGeolocationHandler> handler = owner ? owner->GetGeolocationHandler() : nullptr;
  CefRefPtr<GeolocationCallbackImpl> callback = new GeolocationCallbackImpl(id_, request);
  // No handler, or one that returns false, means refusal. If it had already answered through the
  // callback, that first answer stands.
  if (!handler || !handler->OnRequestGeolocationPermission(this, event.url, request, callback.get()))
    callback->Continue(false);
}

void BrowserHostImpl::AnswerLocation(int request, bool allow) {
  LocationRequests::Request asked;
  if (location_requests_.Take(request, &asked) && page_)
    page_->AnswerLocation(asked.engine_id, asked.origin, allow);
}

void BrowserHostImpl::CancelLocationRequests() {
  // The list is emptied before the handler is told, so an answer given from inside
  // OnCancelGeolocationPermission finds no request and does not reach the engine.
  const std::vector<int> pending = location_requests_.TakeAll();
  CefRefPtr<CefClient> owner = client();
  CefRefPtr<CefGeolocationHandler> handler = owner ? owner->GetGeolocationHandler() : nullptr;
  for (int request : pending) {
    if (handler)
      handler->OnCancelGeolocationPermission(this, request);
  }
}

}  // namespace cef_standin
