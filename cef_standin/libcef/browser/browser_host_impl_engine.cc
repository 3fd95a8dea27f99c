// The browser's page in the engine: opened with the window in the browser
// context of its cookie store, painted into the window, given the window's
// size, input and scripts, and closed with the browser. Engine events arrive
// on the connection's thread and are handled here on the UI thread.
#include "libcef/browser/browser_host_impl.h"

#include <variant>

#include "libcef/browser/browser_registry.h"
#include "libcef/browser/downloads/download_job.h"
#include "libcef/browser/menus/context_menu_runner.h"
#include "libcef/browser/popup_opener.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/engine/context_menu_target.h"
#include "libcef/engine/engine_host.h"
#include "libcef/engine/input_events.h"
#include "libcef/engine/page_frame.h"
#include "libcef/process/timeline.h"
#include "libcef/threads/task_queue.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {

namespace {

// One handler per kind of event, in one table (std::visit).
template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

bool IsDownloadResponse(int status, const engine::HeaderList& headers) {
  net::HttpResponse response;
  response.status = status;
  response.headers = headers;
  return DownloadJob::IsDownload(response);
}

}  // namespace

void BrowserHostImpl::OpenEnginePage(const std::shared_ptr<engine::HeldPopup>& popup) {
  // An engine that died starts again for the new page, before its cookie store asks it for a context.
  if (!popup)
    engine::EngineHost::Running();
  RECT client = {0, 0, 0, 0};
  GetClientRect(window_->hwnd(), &client);
  const int id = id_;
  // The sink finds the browser by its id, so the page holds nothing of it.
  auto sink = [id](const engine::PageEvent& event) {
    ThreadRegistry::Get().Post(TID_UI, new FunctionTask([id, event] {
                                 if (CefRefPtr<BrowserHostImpl> browser = BrowserRegistry::Get().Find(id))
                                   browser->OnEngineEvent(event);
                               }),
                               0);
  };
  if (!popup) {
    page_ = engine::EnginePage::Open(client.right, client.bottom, BackgroundColor(), EngineContextSource(),
                                     IsDownloadResponse, sink);
    return;
  }
  // The window lives in its opener's context already, which is this store's (popups share their
  // opener's request context): ready, since the opener's page was made in it.
  const std::string context = cookie_store_ ? cookie_store_->ReadyContextId() : std::string();
  page_ = engine::EnginePage::Adopt(*popup, client.right, client.bottom, BackgroundColor(), context, IsDownloadResponse,
                                    sink);
  if (!page_)  // the window went in the engine just now: the browser shows that its page is gone
    sink(engine::event::Terminated());
}

engine::EnginePage::ContextSource BrowserHostImpl::EngineContextSource() {
  if (!cookie_store_)
    return nullptr;
  scoped_refptr<CookieStore> store = cookie_store_;
  return [store](std::function<void(const std::string& context)> ready) { store->WhenContextReady(std::move(ready)); };
}

void BrowserHostImpl::CloseEnginePage() {
  downloads_.AbandonAll();
  if (page_)
    page_->Close();
  page_.reset();
}

void BrowserHostImpl::HandleEngineEvent(const engine::PageEvent& page_event) {
  if (close_.closed())
    return;
  namespace event = engine::event;
  std::visit(Overloaded{
                 [this](const event::NewPicture&) { ShowNewestPicture(); },
                 [this](const event::Title& title) { OnPageTitle(title.title); },
                 [this](const event::Terminated&) { ReportTerminated(); },
                 [this](const event::ExternalNavigation& asked) { OpenExternally(ToUtf16(asked.url)); },
                 [this](const event::DocumentRequested& request) { OnDocumentRequested(request); },
                 [this](const event::Committed& commit) { OnCommitted(commit); },
                 [this](const event::LoadFailed& failure) { OnLoadFailed(failure); },
                 [this](const event::LoadStopped& stop) { OnLoadStopped(stop); },
                 [this](const event::DownloadResponse& response) { OnDownloadResponse(response); },
                 [this](const event::AuthRequired& challenge) { OnAuthRequired(challenge); },
                 [this](const event::Dialog& dialog) { OnPageDialog(dialog); },
                 [this](const event::UnloadAgreed&) { OnUnloadAgreed(); },
                 [this](const event::UnloadRefused&) { OnUnloadRefused(); },
                 [this](const event::MainFrameNavigated&) {
                   ResetDialogs();
                   close_.SetUnloadHandler(false);  // the new document says its own
                 },
                 [this](const event::UnloadHandler&) { close_.SetUnloadHandler(true); },
                 [this](const event::Regions& regions) { regions_.OnReported(regions.payload); },
                 [this](const event::LocationRequested& request) { OnLocationRequested(request); },
                 [this](const event::ContextMenu& menu) { OnPageContextMenu(menu); },
                 [this](const event::Popup& window) {
                   PopupOpener::OpenFromPage(this, window.popup);  // unless allowed, the window closes unmade
                 },
                 [this](const event::ClosedByPage&) { OnPageClosedItself(); },
                 [this](const event::DownloadBegan& download) { OnDownloadBegan(download); },
                 [this](const event::DownloadProgress& progress) { OnDownloadProgress(progress); },
                 [this](const event::Query& query) { OnPageQuery(query); },
                 [this](const event::ContextReleased& released) { OnScriptContextReleased(released.context_id); },
                 [this](const event::DragIntercepted& drag) { OnDragIntercepted(drag.drag_data); },
             },
             page_event);
}

void BrowserHostImpl::ExecuteScript(const std::wstring& script) {
  if (page_)
    page_->Evaluate(ToUtf8(script));
}

void BrowserHostImpl::CrashPage() {
  if (page_)
    page_->Crash();
}

void BrowserHostImpl::ShowNewestPicture() {
  engine::PageRect changed;
  std::shared_ptr<const engine::PageFrame> picture = page_ ? page_->TakePicture(&changed) : nullptr;
  if (!picture || !window_)
    return;
  if (Timeline::On())
    Timeline::Mark("browser " + std::to_string(id_) + " gave its window a picture");
  window_->SetFrame(std::move(picture), changed);
  // No one sees a hidden or minimised window: the engine paints nothing for it until it shows.
  if (!window_->CanBeSeen())
    page_->PausePictures(true);
}

void BrowserHostImpl::OnPageWindowSeen() {
  if (page_)
    page_->PausePictures(false);
}

void BrowserHostImpl::UpdateDevicePosition() {
  if (page_)
    page_->UpdateDevicePosition();
}

void BrowserHostImpl::OnPageWindowResized(int width, int height) {
  if (page_)
    page_->Resize(width, height);
}

void BrowserHostImpl::OnMouseMessage(UINT message, WPARAM wparam, POINT point) {
  if (drag_.OnMouse(message, wparam, point))
    return;
  if (message == WM_RBUTTONDOWN)
    last_right_click_ = point;
  engine::Json event;
  if (page_ && engine::InputEvents::Mouse(message, wparam, point, &event))
    page_->DispatchMouse(event);
}

void BrowserHostImpl::ForwardKeyToPage(const MSG& message) {
  engine::Json event;
  if (page_ && engine::InputEvents::Key(message, &event))
    page_->DispatchKey(event);
}

void BrowserHostImpl::OnPageContextMenu(const engine::event::ContextMenu& event) {
  engine::ContextMenuTarget target;
  if (close_.window_closing() || !engine::ContextMenuTarget::Parse(event.target, &target))
    return;
  // Where the menu was asked for is the engine's knowledge; the rest is what the runtime's script saw.
  target.in_sub_frame = event.in_sub_frame;
  target.frame_url = event.frame_url;
  ContextMenuContent content;
  // A sub-frame reports in its own coordinates; the click that opened its menu is the window's.
  content.x = target.in_sub_frame ? last_right_click_.x : target.x;
  content.y = target.in_sub_frame ? last_right_click_.y : target.y;
  content.page_url = CurrentState().url;
  content.in_sub_frame = target.in_sub_frame;
  content.frame_url = target.in_sub_frame ? ToUtf16(target.frame_url) : content.page_url;
  content.link_url = ToUtf16(target.link_url);
  content.image_url = ToUtf16(target.image_url);
  content.selection = ToUtf16(target.selection);
  content.editable = target.editable;
  const bool selected = !target.selection.empty();
  int edit = selected ? CM_EDITFLAG_CAN_COPY : CM_EDITFLAG_NONE;
  if (target.editable) {
    edit |= CM_EDITFLAG_CAN_SELECT_ALL;
    edit |= target.can_undo ? CM_EDITFLAG_CAN_UNDO : 0;
    edit |= target.can_redo ? CM_EDITFLAG_CAN_REDO : 0;
    edit |= selected ? CM_EDITFLAG_CAN_CUT | CM_EDITFLAG_CAN_DELETE : 0;
    edit |= IsClipboardFormatAvailable(CF_UNICODETEXT) ? CM_EDITFLAG_CAN_PASTE : 0;
  }
  content.edit_flags = edit;
  ContextMenuRunner::Run(this, content);
}

void BrowserHostImpl::ReportTerminated() {
  if (terminated_ || close_.closed())
    return;
  terminated_ = true;
  CloseEnginePage();
  if (IsLoading())
    EndLoad();
  ResetDialogs();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    page_gone_ = true;
  }
  if (CefRefPtr<CefRequestHandler> handler = RequestHandler())
    handler->OnRenderProcessTerminated(this, TS_PROCESS_CRASHED);
  if (close_.OnPageGone())
    ContinueClose();
}

}  // namespace cef_standin
