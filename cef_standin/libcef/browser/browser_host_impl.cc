/*
 * Makes browsers with their window, frame and engine page, keeps the state other threads may ask
 * for, and passes events to the client's handlers. CreateLater() posts the creation to the UI
 * thread, where Create() checks what the browser depends on, builds it, registers it, tells the
 * client and starts the first load. State shared between threads is guarded by mutex_, which is
 * released before the client is called. Later work reaches the UI thread through RunOnUi(), which
 * holds the browser, or through posts that carry its id and look it up in BrowserRegistry.
 */
#include "libcef/browser/browser_host_impl.h"

#include <algorithm>

#include <atomic>
#include <cstring>

#include "include/base/cef_logging.h"
#include "libcef/browser/browser_registry.h"
#include "libcef/browser/frame_impl.h"
#include "libcef/browser/key_event_translator.h"
#include "libcef/browser/menus/context_menu_runner.h"
#include "libcef/browser/page_queries.h"
#include "libcef/common/process_message_impl.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/cookies/cookie_store_bridge.h"
#include "libcef/engine/engine_host.h"
#include "libcef/engine/json.h"
#include "libcef/process/runtime_context.h"
#include "libcef/process/runtime_observer.h"
#include "libcef/process/timeline.h"
#include "libcef/threads/task_queue.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {

namespace {

// A burst of region changes reaches the client once, with its last state.
constexpr int kRegionDeliveryDelayMs = 50;

}  // namespace

// Returns null off the UI thread. The order matters: the browser is registered before
// OnAfterCreated, so a lookup by id during that call finds it, and Navigate() comes afterwards, so
// the client knows the browser before it is sent to its first address.
CefRefPtr<BrowserHostImpl> BrowserHostImpl::Create(const BrowserCreateParams& params) {
  if (!ThreadRegistry::Get().CurrentlyOn(TID_UI))
    return nullptr;
  if (!CanStillBeMade(params)) {
    // As the real runtime: nothing is made and nothing is reported; the client's reference
    // goes with |params|.
    ForgetDevToolsRequest(params);
    return nullptr;
  }
  BrowserCreateParams resolved = params;
  if (!resolved.request_context)
    resolved.request_context.Reset(RuntimeContext::Get().GlobalRequestContext().get());
  CefRefPtr<BrowserHostImpl> browser = new BrowserHostImpl(BrowserRegistry::Get().NextId(), resolved);
  // The browser is not registered yet, so a failure has nothing to undo there; it only clears the
  // inspected browser's request and drops the references taken so far.
  if (!browser->CreateWindowAndFrame(resolved)) {
    LOG(ERROR) << "CefBrowserHost::CreateBrowser: the browser window could not be created";
    ForgetDevToolsRequest(params);
    browser->ReleaseReferences();
    return nullptr;
  }
  BrowserRegistry::Get().Add(browser);
  if (Timeline::On()) {
    Timeline::Mark("browser " + std::to_string(browser->GetIdentifier()) + " made" +
                   (params.is_popup ? ", a popup of " + std::to_string(params.opener_id) : std::string()));
  }
  if (CefRefPtr<CefLifeSpanHandler> handler = browser->LifeSpanHandler()) {
    if (RuntimeObserver* observer = RuntimeObserver::Get())
      observer->OnLifeSpanCallback("OnAfterCreated", browser->GetIdentifier());
    handler->OnAfterCreated(browser.get());
  }
  // The client may have closed the browser during OnAfterCreated. It is still returned, but
  // nothing is loaded into it.
  if (browser->close_.window_closing())
    return browser;
  if (resolved.inspected_id != 0)
    browser->ShowDevToolsPage();
  else if (!resolved.url.empty() && !resolved.engine_popup)  // an adopted window loads what its opener asked
    browser->Navigate(resolved.url, LoadKind::kNormal);
  return browser;
}

// A browser needs its parent window; a popup its opener and developer tools the browser they
// inspect, both still open. When one of them went while the creation was on its way, the
// browser is never made.
bool BrowserHostImpl::CanStillBeMade(const BrowserCreateParams& params) {
  // A null parent passes; only a handle that no longer names a window stops the creation.
  const HWND parent = params.window_info.parent_window;
  if (parent && !IsWindow(parent))
    return false;
  // Zero stands for no dependency. A popup of browser 3 gives {3, 0} and checks browser 3 alone,
  // developer tools for browser 5 give {0, 5}, and a plain browser gives {0, 0} and checks none.
  for (int needed : {params.is_popup ? params.opener_id : 0, params.inspected_id}) {
    if (needed == 0)
      continue;
    CefRefPtr<BrowserHostImpl> other = BrowserRegistry::Get().Find(needed);
    // A browser that is still registered but has no window handle counts as gone too.
    if (!other || !other->window_handle())
      return false;
  }
  // The page's window went in the engine meanwhile.
  return !params.engine_popup || !params.engine_popup->gone();
}

// True means the task was posted, not that a browser will exist: Create() checks the dependencies
// when it runs and may make nothing. The task has its own copy of |params|, which keeps the client
// and the context referenced until then.
bool BrowserHostImpl::CreateLater(const BrowserCreateParams& params) {
  RuntimeObserver* observer = RuntimeObserver::Get();
  const int delay_ms = observer ? observer->BrowserCreationDelayMs() : 0;
  // Tests may have an accepted creation fail, as when what it needs goes meanwhile.
  const bool fails = observer && observer->TakeBrowserCreationFailure(params.is_popup ? params.opener_id : 0);
  return ThreadRegistry::Get().Post(TID_UI, new FunctionTask([params, fails] {
                                      if (fails)
                                        ForgetDevToolsRequest(params);  // nothing is made, nothing reported
                                      else
                                        Create(params);
                                    }),
                                    delay_ms);
}

// regions_ and queries_ post by id through PostToSelf(), so a pending delivery does not keep the
// browser alive. drag_ captures the raw this pointer, so its callback must not run after the
// browser is destroyed.
BrowserHostImpl::BrowserHostImpl(int id, const BrowserCreateParams& params)
    : id_(id),
      is_popup_(params.is_popup),
      opener_id_(params.opener_id),
      opener_window_(params.is_popup ? params.window_info.parent_window : nullptr),
      inspected_id_(params.inspected_id),
      settings_(params.settings),
      client_(params.client),
      request_context_(params.request_context),
      regions_([id] { return PostToSelf(id, kRegionDeliveryDelayMs, &BrowserHostImpl::DeliverRegions); }),
      queries_([id] { return PostToSelf(id, 0, &BrowserHostImpl::FlushQueryAnswers); }),
      drag_([this](const engine::Json& step) { DispatchDragStep(step); }) {}

// Runs |step| of the browser |id| on the UI thread after |delay_ms|, unless it closed meanwhile:
// a posted step holds nothing of its browser.
bool BrowserHostImpl::PostToSelf(int id, int delay_ms, void (BrowserHostImpl::*step)()) {
  return ThreadRegistry::Get().Post(TID_UI, new FunctionTask([id, step] {
                                      if (CefRefPtr<BrowserHostImpl> browser = BrowserRegistry::Get().Find(id))
                                        (browser.get()->*step)();
                                    }),
                                    delay_ms);
}

BrowserHostImpl::~BrowserHostImpl() = default;

// hwnd_ is set under the lock because window_handle() may be asked from other threads, and before
// OpenEnginePage(), so the handle is already there while the page opens. On false the caller has
// to drop the references.
bool BrowserHostImpl::CreateWindowAndFrame(const BrowserCreateParams& params) {
  cookie_store_ = CookieStoreBridge::ForContext(request_context());
  main_frame_ = new FrameImpl(this, FrameImpl::NextIdentifier());
  window_.reset(new PageWindow(this));
  if (!window_->Create(params.window_info, BackgroundColor()))
    return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    hwnd_ = window_->hwnd();
  }
  OpenEnginePage(params.engine_popup);
  return true;
}

// The browser's own colour, else the one of CefInitialize, else white.
cef_color_t BrowserHostImpl::BackgroundColor() const {
  // Only the alpha byte tells whether a colour was set: 0x00FF0000 has a red part but alpha 0, so
  // it is passed over, while 0x80FF0000 is used as it stands.
  if (CefColorGetA(settings_.background_color) != 0)
    return settings_.background_color;
  const cef_color_t global = RuntimeContext::Get().BackgroundColor();
  if (CefColorGetA(global) != 0)
    return global;
  return 0xFFFFFFFF;
}

// Hands out a reference of its own, so the client outlives the lock even if another thread clears
// client_ right after. Null when the browser has no client, which callers must check.
CefRefPtr<CefClient> BrowserHostImpl::client() {
  std::lock_guard<std::mutex> lock(mutex_);
  return client_.get();
}

CefRefPtr<CefRequestContext> BrowserHostImpl::request_context() {
  std::lock_guard<std::mutex> lock(mutex_);
  return request_context_.get();
}

HWND BrowserHostImpl::window_handle() {
  std::lock_guard<std::mutex> lock(mutex_);
  return hwnd_;
}

CefRefPtr<FrameImpl> BrowserHostImpl::main_frame() {
  std::lock_guard<std::mutex> lock(mutex_);
  return main_frame_;
}

// Copies the fields under one lock so that they belong to the same moment; separate getters could
// pair the url of one page with the title of the next.
BrowserHostImpl::State BrowserHostImpl::CurrentState() {
  State info;
  std::lock_guard<std::mutex> lock(mutex_);
  info.id = id_;
  info.window = hwnd_;
  info.url = url_;
  info.title = title_;
  info.text = text_;
  info.is_popup = is_popup_;
  info.opener_id = opener_id_;
  info.is_loading = is_loading_;
  info.loads_finished = loads_finished_;
  info.closing = close_.window_closing();
  info.page_gone = page_gone_;
  return info;
}

// On the UI thread the task runs before this returns; from other threads it is posted, and |self|
// keeps the browser alive until it has run. A caller must therefore not hold a lock that the task
// takes. False means the task could not be posted.
bool BrowserHostImpl::RunOnUi(std::function<void()> task) {
  if (ThreadRegistry::Get().CurrentlyOn(TID_UI)) {
    task();
    return true;
  }
  CefRefPtr<BrowserHostImpl> self = this;
  return ThreadRegistry::Get().Post(TID_UI, new FunctionTask([self, task] { task(); }), 0);
}

// client() has released mutex_ before the client is asked, so GetLifeSpanHandler() may call back
// into this browser. The three getters below work the same way.
CefRefPtr<CefLifeSpanHandler> BrowserHostImpl::LifeSpanHandler() {
  CefRefPtr<CefClient> owner = client();
  return owner ? owner->GetLifeSpanHandler() : nullptr;
}

CefRefPtr<CefLoadHandler> BrowserHostImpl::LoadHandler() {
  CefRefPtr<CefClient> owner = client();
  return owner ? owner->GetLoadHandler() : nullptr;
}

CefRefPtr<CefDisplayHandler> BrowserHostImpl::DisplayHandler() {
  CefRefPtr<CefClient> owner = client();
  return owner ? owner->GetDisplayHandler() : nullptr;
}

CefRefPtr<CefRequestHandler> BrowserHostImpl::RequestHandler() {
  CefRefPtr<CefClient> owner = client();
  return owner ? owner->GetRequestHandler() : nullptr;
}

void BrowserHostImpl::SetPageTitle(const std::wstring& title) {
  {
    // The scope ends the lock before OnTitleChange(): mutex_ is not recursive, so a client that
    // asks the browser for its state from there would otherwise block itself.
    std::lock_guard<std::mutex> lock(mutex_);
    title_ = title;
  }
  if (CefRefPtr<CefDisplayHandler> handler = DisplayHandler())
    handler->OnTitleChange(this, title);
}

// Reaches the client as if a renderer had sent it: element i of |arguments| becomes string i of
// the message's list. False without a client, else the client's own answer.
bool BrowserHostImpl::DeliverProcessMessage(const std::wstring& name, const std::vector<std::wstring>& arguments) {
  CefRefPtr<CefClient> owner = client();
  if (!owner)
    return false;
  CefRefPtr<ProcessMessageImpl> message = new ProcessMessageImpl(name);
  CefRefPtr<CefListValue> list = message->GetArgumentList();
  for (size_t i = 0; i < arguments.size(); ++i)
    list->SetString(i, arguments[i]);
  return owner->OnProcessMessageReceived(this, PID_RENDERER, message.get());
}

int BrowserHostImpl::move_notifications() {
  std::lock_guard<std::mutex> lock(mutex_);
  return move_notifications_;
}

// An equal id is not enough, the object must be this very one. The cast gives null for another
// implementation of CefBrowser, and a null |that| gives false.
bool BrowserHostImpl::IsSame(CefRefPtr<CefBrowser> that) {
  return that && that->GetIdentifier() == id_ && dynamic_cast<BrowserHostImpl*>(that.get()) == this;
}

// Goes by the count of finished loads, not by is_loading_, so a new load under way does not by
// itself make this false.
bool BrowserHostImpl::HasDocument() {
  std::lock_guard<std::mutex> lock(mutex_);
  return loads_finished_ > 0;
}

CefRefPtr<CefFrame> BrowserHostImpl::GetMainFrame() {
  return main_frame().get();
}

// The main frame is the only one this class hands out, so it also stands for the focused one.
CefRefPtr<CefFrame> BrowserHostImpl::GetFocusedFrame() {
  return main_frame().get();
}

CefRefPtr<CefFrame> BrowserHostImpl::GetFrame(int64 identifier) {
  CefRefPtr<FrameImpl> frame = main_frame();
  return frame && frame->GetIdentifier() == identifier ? frame.get() : nullptr;
}

// The main frame goes by the empty name, just as GetFrameNames() lists it; any other name gives
// null.
CefRefPtr<CefFrame> BrowserHostImpl::GetFrame(const CefString& name) {
  return name.empty() ? main_frame().get() : nullptr;
}

void BrowserHostImpl::GetFrameIdentifiers(std::vector<int64>& identifiers) {
  identifiers.clear();
  if (CefRefPtr<FrameImpl> frame = main_frame())
    identifiers.push_back(frame->GetIdentifier());
}

void BrowserHostImpl::GetFrameNames(std::vector<CefString>& names) {
  names.assign(1, CefString());
}

bool BrowserHostImpl::SendProcessMessage(CefProcessId target_process, CefRefPtr<CefProcessMessage> message) {
  // The page's script side plays the renderer: a message to it is told to the observer, and the
  // router's answers reach the page's callbacks.
  if (target_process != PID_RENDERER || !message || !message->IsValid())
    return false;
  if (RuntimeObserver* observer = RuntimeObserver::Get())
    observer->OnProcessMessageSent(id_, message);
  // The router's answers go on to the page's script side; the page has no other receiver.
  int context_id = 0;
  engine::Json answer;
  // A message that is no router answer stops here, yet the call still returns true. An answer is
  // copied into the task, since QueueAnswer() is to run on the UI thread.
  if (PageQueries::ToPage(message, &context_id, &answer)) {
    CefRefPtr<BrowserHostImpl> self = this;
    RunOnUi([self, context_id, answer] { self->queries_.QueueAnswer(context_id, answer); });
  }
  return true;
}

// |focus| false does nothing: the focus is not taken away from the window.
void BrowserHostImpl::SetFocus(bool focus) {
  CefRefPtr<BrowserHostImpl> self = this;
  RunOnUi([self, focus] {
    HWND hwnd = self->window_handle();
    // The :: is needed because the member SetFocus() hides the Win32 function. That one works only
    // for windows of the calling thread, hence the UI thread.
    if (focus && hwnd)
      ::SetFocus(hwnd);
  });
}

double BrowserHostImpl::GetZoomLevel() {
  std::lock_guard<std::mutex> lock(mutex_);
  return zoom_level_;
}

void BrowserHostImpl::SetZoomLevel(double zoomLevel) {
  std::lock_guard<std::mutex> lock(mutex_);
  zoom_level_ = zoomLevel;
}

void BrowserHostImpl::RunFileDialog(FileDialogMode mode,
                                    const CefString& title,
                                    const CefString& default_file_path,
                                    const std::vector<CefString>& accept_filters,
                                    int selected_accept_filter,
                                    CefRefPtr<CefRunFileDialogCallback> callback) {
  // Index 0 and an empty list report that no file was chosen. Called on the UI thread, the
  // callback runs before RunFileDialog() returns.
  if (callback)  // no dialog in the stand-in: dismissed at once
    RunOnUi([callback] { callback->OnFileDialogDismissed(0, std::vector<CefString>()); });
}

void BrowserHostImpl::StartDownload(const CefString& url) {}

void BrowserHostImpl::SetMouseCursorChangeDisabled(bool disabled) {
  std::lock_guard<std::mutex> lock(mutex_);
  mouse_cursor_change_disabled_ = disabled;
}

bool BrowserHostImpl::IsMouseCursorChangeDisabled() {
  std::lock_guard<std::mutex> lock(mutex_);
  return mouse_cursor_change_disabled_;
}

// |type| plays no part: the whole client area is marked for repainting, with its background
// erased.
void BrowserHostImpl::Invalidate(PaintElementType type) {
  CefRefPtr<BrowserHostImpl> self = this;
  RunOnUi([self] {
    if (HWND hwnd = self->window_handle())
      InvalidateRect(hwnd, nullptr, TRUE);
  });
}

void BrowserHostImpl::NotifyMoveOrResizeStarted() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++move_notifications_;
}

// As the real runtime: a browser has at most one developer-tools browser. While it has one (or
// one is on its way) a further call brings that one to the front and makes nothing.
void BrowserHostImpl::ShowDevTools(const CefWindowInfo& windowInfo,
                                   CefRefPtr<CefClient> client,
                                   const CefBrowserSettings& settings,
                                   const CefPoint& inspect_element_at) {
  {
    // Testing and setting the flag under one lock lets only one of two simultaneous calls go on to
    // create the tools.
    std::lock_guard<std::mutex> lock(mutex_);
    if (devtools_requested_) {
      // On the UI thread this runs at once, with mutex_ still held. BringDevToolsToFront() asks
      // for the window handle only of browsers that inspect this one, and it must not come to lock
      // this browser's own mutex.
      CefRefPtr<BrowserHostImpl> self = this;
      RunOnUi([self] { self->BringDevToolsToFront(); });
      return;
    }
    devtools_requested_ = true;
  }
  BrowserCreateParams params;
  params.window_info = windowInfo;
  params.client.Reset(client);
  params.settings = settings;
  params.request_context.Reset(request_context());
  params.inspected_id = id_;
  params.inspected_url = CurrentState().url;
  // Create() does not navigate to this: a nonzero inspected_id sends it to ShowDevToolsPage(),
  // which gets the address from the relay.
  params.url = L"chrome-devtools://devtools/inspector.html";
  // With nothing posted, no later step would clear the flag, and further calls would look for
  // tools that never come.
  if (!CreateLater(params))
    DevToolsGone();
}

void BrowserHostImpl::BringDevToolsToFront() {
  for (const CefRefPtr<BrowserHostImpl>& browser : BrowserRegistry::Get().All()) {
    HWND window = browser->inspected_id() == id_ ? browser->window_handle() : nullptr;
    if (window) {
      // The tools' window may be a child of an application window, and it is the top-level window
      // that has to come forward.
      HWND top_level = GetAncestor(window, GA_ROOT);
      SetForegroundWindow(top_level);
      BringWindowToTop(top_level);
    }
  }
}

void BrowserHostImpl::DevToolsGone() {
  std::lock_guard<std::mutex> lock(mutex_);
  devtools_requested_ = false;
}

// Called when a creation comes to nothing, so that the inspected browser can ask for tools again.
// Does nothing for browsers that are not tools, or when the inspected one has gone and its flag
// with it.
void BrowserHostImpl::ForgetDevToolsRequest(const BrowserCreateParams& params) {
  if (params.inspected_id == 0)
    return;
  if (CefRefPtr<BrowserHostImpl> inspected = BrowserRegistry::Get().Find(params.inspected_id))
    inspected->DevToolsGone();
}

void BrowserHostImpl::CloseDevTools() {
  CefRefPtr<BrowserHostImpl> self = this;
  RunOnUi([self] { self->CloseDevToolsBrowsers(); });
}

void BrowserHostImpl::CloseDevToolsBrowsers() {
  for (const CefRefPtr<BrowserHostImpl>& browser : BrowserRegistry::Get().All()) {
    if (browser->inspected_id() == id_)
      browser->RequestClose(CloseSource::kForce);
  }
}

namespace {

// As an embedder of the tools front end: the tools' window is titled after the address the
// front end inspects, without an http(s) scheme.
void TitleDevTools(int tools_id, const std::string& inspected_url) {
  std::string address = inspected_url;
  for (const char* scheme : {"http://", "https://"}) {
    if (address.compare(0, strlen(scheme), scheme) == 0)
      address.erase(0, strlen(scheme));
  }
  // Dumping the title as JSON gives a quoted and escaped string literal, so quotes or backslashes
  // in the address do not end it early. The replace handler substitutes invalid UTF-8 where the
  // default would throw.
  const std::wstring script =
      ToUtf16("document.title = " +
              engine::Json("DevTools - " + address).dump(-1, ' ', false, engine::Json::error_handler_t::replace));
  ThreadRegistry::Get().Post(TID_UI, new FunctionTask([tools_id, script] {
                               if (CefRefPtr<BrowserHostImpl> tools = BrowserRegistry::Get().Find(tools_id))
                                 tools->ExecuteScript(script);
                             }),
                             0);
}

}  // namespace

// The engine's own developer tools front end, bundled with the engine, inspecting the inspected
// browser's page through this runtime's relay, at an address only these tools are given.
void BrowserHostImpl::ShowDevToolsPage() {
  // Runs in the tools' browser. It asks the inspected page for its target id, has the relay admit
  // that target, and posts the navigation to the resulting address.
  CefRefPtr<BrowserHostImpl> inspected = BrowserRegistry::Get().Find(inspected_id_);
  if (!inspected || !inspected->page_ || !engine::EngineHost::Current())
    return;  // nothing left to inspect: the tools stay empty
  const int id = id_;
  inspected->page_->WithTargetId([id](const std::string& target) {
    // The host is fetched anew inside the callback and not captured. If it is gone, the address is
    // empty and the tools load nothing.
    engine::EngineHost* host = engine::EngineHost::Current();
    const std::string address =
        host ? host->devtools_relay().Admit(target, id, [id](const std::string& url) { TitleDevTools(id, url); })
             : std::string();
    if (address.empty())
      return;
    const std::wstring url = ToUtf16("devtools://devtools/bundled/inspector.html?ws=" + address);
    // The task carries the id instead of a reference, so tools closed in the meantime are not
    // found and the step is dropped.
    ThreadRegistry::Get().Post(TID_UI, new FunctionTask([id, url] {
                                 if (CefRefPtr<BrowserHostImpl> tools = BrowserRegistry::Get().Find(id))
                                   tools->Navigate(url, LoadKind::kNormal);
                               }),
                               0);
  });
}

LRESULT BrowserHostImpl::OnCopyData(HWND sender, const COPYDATASTRUCT& data) {
  // The observer decides the result of the message; without one the answer is 0.
  RuntimeObserver* observer = RuntimeObserver::Get();
  return observer ? observer->OnCopyData(this, window_handle(), sender, data) : 0;
}

// True means the client consumed the key. On each path that returns false the key has gone to the
// page once, also when there is no keyboard handler or the message does not translate into a key
// event.
bool BrowserHostImpl::OnKeyMessage(const MSG& message) {
  CefKeyEvent event;
  CefRefPtr<CefClient> owner = client();
  CefRefPtr<CefKeyboardHandler> handler = owner ? owner->GetKeyboardHandler() : nullptr;
  if (!handler || !KeyEventTranslator::Translate(message, &event)) {
    ForwardKeyToPage(message);
    return false;
  }
  // The client gets a pointer to a copy, so whatever it changes there does not alter the message
  // forwarded to the page.
  MSG os_event = message;
  bool is_keyboard_shortcut = false;
  if (handler->OnPreKeyEvent(this, event, &os_event, &is_keyboard_shortcut))
    return true;  // consumed: the page never sees it
  if (handler->OnKeyEvent(this, event, &os_event))
    return true;
  ForwardKeyToPage(message);
  return false;
}

void BrowserHostImpl::OnContextMenuRequested(POINT client_point) {
  if (close_.window_closing() || !page_)
    return;
  // Windows sends (-1, -1) when the menu is asked for by keyboard, so only that pair is passed on
  // unchanged. Other negative values are raised to 0: (-1, 20) becomes (0, 20) and cannot be taken
  // for the keyboard case.
  if (client_point.x == -1 && client_point.y == -1)
    page_->RequestContextMenu(-1, -1);  // at the focused element
  else
    page_->RequestContextMenu(std::max<LONG>(0, client_point.x), std::max<LONG>(0, client_point.y));
}

}  // namespace cef_standin
