#include "libcef/engine/engine_page.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "libcef/common/utf_conversion.h"
#include "libcef/engine/context_menu_target.h"
#include "libcef/engine/device_position.h"
#include "libcef/engine/devtools_connection.h"
#include "libcef/engine/download_folder.h"
#include "libcef/engine/engine_host.h"
#include "libcef/engine/json_read.h"
#include "libcef/engine/page_script.h"
#include "libcef/engine/page_watchers.h"
#include "libcef/engine/query_bridge.h"
#include "libcef/engine/unheard_close.h"
#include "libcef/engine/unload_watcher.h"
#include "libcef/net/url.h"
#include "libcef/process/renderer_side_routers.h"
#include "libcef/process/scheme_classifier.h"

namespace cef_standin {
namespace engine {

namespace {

// Reports every change of the main frame's title, also those made by
// scripts, through the binding below. Installed before any script of the
// page runs; a document that reuses the window (see the regions watcher) is
// watched from its DOMContentLoaded.
const PageScript kTitleWatcher = {
    "cefStandinTitle",
    "(() => { if (window !== window.top) return; let last = null, watched = null;"
    " const report = () => { const t = document.title;"
    "   if (t !== last && document.querySelector('title')) { last = t; window.cefStandinTitle(t); } };"
    " const watch = () => { if (watched === document) return; watched = document;"
    "   new MutationObserver(report).observe(document, {subtree: true, childList: true, characterData: true});"
    "   report(); };"
    " watch(); addEventListener('DOMContentLoaded', watch);"
    "})();"};

// The position a page is given once its location request was allowed (Shanghai).

bool IsRequestId(const std::string& id) {
  return !id.empty() && id.size() < 10 && id.find_first_not_of("0123456789") == std::string::npos;
}

// Frames as PNG: exact colours and sharp text; the engine sends one only when something changed.
// It sends none while three wait for their acknowledgement; what it paints meanwhile it keeps (the
// newest only) and sends as the next acknowledgement comes, so a page that stops changing while
// acknowledgements are late still ends on its last picture.
constexpr int kMaxFrameSide = 8192;
Json ScreencastParams() {
  return Json{{"format", "png"},
              {"maxWidth", kMaxFrameSide},
              {"maxHeight", kMaxFrameSide},
              {"everyNthFrame", 1},
              {"sendLastFrame", true}};
}

Json DeviceMetrics(int width, int height) {
  return Json{{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}};
}

// What the page's text is read as when a load ends (bounded: a huge page is not copied whole).
const char kVisibleText[] = "document.body ? document.body.innerText.slice(0, 65536) : ''";

HeaderList ToHeaderList(const Json& headers) {
  HeaderList list;
  if (headers.is_array()) {
    for (const Json& header : headers)
      list.emplace_back(Text(header, "name"), Text(header, "value"));
  } else if (headers.is_object()) {
    for (auto it = headers.begin(); it != headers.end(); ++it)
      list.emplace_back(it.key(), it.value().is_string() ? it.value().get<std::string>() : std::string());
  }
  return list;
}

bool IsWebScheme(const std::string& url) {
  return SchemeClassifier::ShownForPage(net::Url::Parse(ToUtf16(url)));
}

}  // namespace

std::shared_ptr<EnginePage> EnginePage::Open(int width,
                                             int height,
                                             unsigned background,
                                             const ContextSource& context,
                                             DownloadPolicy is_download,
                                             Sink sink) {
  EngineHost* host = EngineHost::Running();
  if (!host)
    return nullptr;
  std::shared_ptr<EnginePage> page(new EnginePage(&host->connection(), std::move(is_download), std::move(sink)));
  page->StartPictures();
  page->PrepareSetUp(width, height, background);
  std::weak_ptr<EnginePage> weak = page;
  auto attach = [weak, runtime_context = host->browser_context()](const std::string& made) {
    if (std::shared_ptr<EnginePage> same = weak.lock())
      same->Attach(made.empty() ? runtime_context : made);
  };
  if (context)
    context(attach);
  else
    attach(std::string());
  return page;
}

std::shared_ptr<EnginePage> EnginePage::Adopt(HeldPopup& popup,
                                              int width,
                                              int height,
                                              unsigned background,
                                              const std::string& browser_context,
                                              DownloadPolicy is_download,
                                              Sink sink) {
  EngineHost* host = EngineHost::Current();
  std::string session;
  std::vector<Json> paused;
  std::function<void()> resumed;
  if (!host || !popup.Adopt(&session, &paused, &resumed))
    return nullptr;
  std::shared_ptr<EnginePage> page(new EnginePage(&host->connection(), std::move(is_download), std::move(sink)));
  page->StartPictures();
  page->browser_context_ = browser_context.empty() ? host->browser_context() : browser_context;
  page->set_up_.Adopt(std::move(resumed), std::move(paused));
  page->PrepareSetUp(width, height, background);
  page->OnAttached(popup.target_id(), session);
  return page;
}

EnginePage::EnginePage(DevToolsConnection* connection, DownloadPolicy is_download, Sink sink)
    : connection_(connection), is_download_(std::move(is_download)), sink_(std::move(sink)) {}

EnginePage::~EnginePage() {
  Close();
}

void EnginePage::StartPictures() {
  std::weak_ptr<EnginePage> weak = shared_from_this();
  pictures_ = std::make_shared<PictureStream>([weak] {
    if (std::shared_ptr<EnginePage> page = weak.lock())
      page->Emit(event::NewPicture());
  });
}

std::shared_ptr<const PageFrame> EnginePage::TakePicture(PageRect* changed) {
  return pictures_->Take(changed);
}

void EnginePage::PausePictures(bool paused) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (paused == pictures_paused_)
      return;
    pictures_paused_ = paused;
  }
  if (paused)
    Command("Page.stopScreencast", Json::object());
  else
    Command("Page.startScreencast", ScreencastParams());
}

void EnginePage::Attach(const std::string& browser_context) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::kClosed)
      return;
    browser_context_ = browser_context;
    blank_entry_first_ = true;
  }
  // The engine saves downloads itself, as they arrive, into the runtime's folder under their guid;
  // the page's session reports them (Page.downloadWillBegin / downloadProgress).
  const std::string downloads = DownloadFolder::EnginePath();
  if (!downloads.empty()) {
    connection_->Send("Browser.setDownloadBehavior", Json{{"behavior", "allowAndName"},
                                                          {"browserContextId", browser_context},
                                                          {"downloadPath", downloads},
                                                          {"eventsEnabled", false}});
  }
  std::weak_ptr<EnginePage> weak = shared_from_this();
  connection_->Send("Target.createTarget",
                    Json{{"url", "about:blank"}, {"background", false}, {"browserContextId", browser_context}},
                    std::string(), [weak](const Json& reply) {
                      std::shared_ptr<EnginePage> page = weak.lock();
                      if (!page)
                        return;
                      const std::string target = Text(reply, "/result/targetId");
                      if (target.empty()) {
                        page->Emit(event::Terminated());
                        return;
                      }
                      page->connection_->Send("Target.attachToTarget", Json{{"targetId", target}, {"flatten", true}},
                                              std::string(), [weak, target](const Json& attached) {
                                                std::shared_ptr<EnginePage> same = weak.lock();
                                                if (same)
                                                  same->OnAttached(target, Text(attached, "/result/sessionId"));
                                              });
                    });
}

void EnginePage::PrepareSetUp(int width, int height, unsigned background) {
  // The page's set-up goes first, and is answered, before anything asked of the page: a binding
  // or script added while a document loads may miss that document.
  PageSetUp::Commands setup = {
      {"Inspector.enable", Json::object()},
      {"Runtime.enable", Json::object()},  // bindings report only while it is on
      {"Network.enable", Json::object()},  // the main document's status and failure
  };
  for (const PageScript* script :
       {&kTitleWatcher, &kContextMenuWatcher, &PageWatchers::kRegionsWatcher, &PageWatchers::kLocationRelay,
        &PageWatchers::kLocationGate, &UnloadWatcher::kPageSide, &UnloadWatcher::kRelay})
    script->AddSetUp(&setup);
  if (RendererSideRouters::Any()) {  // the application set up the renderer side of its router
    QueryBridge::kRendererSide.AddSetUp(&setup);
    QueryBridge::kRelay.AddSetUp(&setup);
  }
  const std::vector<std::pair<std::string, Json> > settings = {
      // Drags started in the page wait for the runtime, which asks the client and carries them on.
      {"Input.setInterceptDrags", Json{{"enabled", true}}},
      {"Emulation.setGeolocationOverride", DevicePosition::OverrideParams()},
      // Document requests wait for the runtime's decision, and their responses for a look (a
      // download is the runtime's).
      {"Fetch.enable",
       Json{{"handleAuthRequests", true},
            {"patterns",
             Json::array({Json{{"urlPattern", "*"}, {"resourceType", "Document"}, {"requestStage", "Request"}},
                          Json{{"urlPattern", "*"}, {"resourceType", "Document"}, {"requestStage", "Response"}}})}}},
      // The favicon the engine asks for on its own is not wanted: the page never asked for it, and
      // the server would see a request the program never made. Blocked before it starts: one
      // held by Fetch instead goes out after all when the page closes before it was failed.
      {"Network.setBlockedURLs", Json{{"urls", Json::array({"*/favicon.ico"})}}},
      {"Emulation.setFocusEmulationEnabled", Json{{"enabled", true}}},
      {"Emulation.setDefaultBackgroundColorOverride", Json{{"color",
                                                            {{"r", (background >> 16) & 0xFF},
                                                             {"g", (background >> 8) & 0xFF},
                                                             {"b", background & 0xFF},
                                                             {"a", ((background >> 24) & 0xFF) / 255.0}}}}},
      {"Page.startScreencast", ScreencastParams()},
  };
  setup.insert(setup.end(), settings.begin(), settings.end());
  if (width > 0 && height > 0)  // the first document lays out at the window's size
    setup.emplace_back("Emulation.setDeviceMetricsOverride", DeviceMetrics(width, height));
  std::lock_guard<std::mutex> lock(mutex_);
  size_ = {width, height};
  set_up_.Add(std::move(setup));
}

void EnginePage::OnAttached(const std::string& target_id, const std::string& session) {
  std::vector<std::function<void(const std::string&)> > waiters;
  bool held = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    target_id_ = target_id;
    main_frame_id_ = target_id;
    if (state_ == State::kClosed || session.empty()) {
      // Closed meanwhile: the target goes too.
      connection_->Send("Target.closeTarget", Json{{"targetId", target_id}});
      return;
    }
    session_ = session;
    state_ = State::kSettingUp;
    waiters.swap(target_waiters_);
    held = set_up_.waits_for_resume();
  }
  for (auto& known : waiters)
    known(target_id);
  std::weak_ptr<EnginePage> weak = shared_from_this();
  if (EngineHost* host = EngineHost::Current())
    host->popups().AddPage(target_id, weak);
  connection_->SetEventHandler(session, [weak](const std::string& method, const Json& params) {
    if (std::shared_ptr<EnginePage> page = weak.lock())
      page->OnEvent(method, params);
  });
  if (held) {
    SetUpAtOnce(session);
    return;
  }
  // Everything else waits until the page's domain is up: the engine's renderer was seen to crash
  // when emulation commands arrived right behind Page.enable.
  connection_->Send("Page.enable", Json::object(), session, [weak, session](const Json&) {
    if (std::shared_ptr<EnginePage> page = weak.lock())
      page->OnReady(session);
  });
}

bool EnginePage::TakeSetUp(PageSetUp::Commands* setup) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_ == State::kClosed)
    return false;
  *setup = set_up_.TakeSetUp();
  return true;
}

std::string EnginePage::ReadySessionLocked() const {
  return state_ == State::kReady ? session_ : std::string();
}

void EnginePage::OnReady(const std::string& session) {
  PageSetUp::Commands setup;
  if (!TakeSetUp(&setup))
    return;
  // The set-up is answered, and the main frame known, before the page goes on.
  auto unanswered = std::make_shared<std::atomic<size_t> >(setup.size() + 1);
  std::weak_ptr<EnginePage> weak = shared_from_this();
  connection_->Send("Page.getFrameTree", Json::object(), session, [weak, session, unanswered](const Json& tree) {
    std::shared_ptr<EnginePage> page = weak.lock();
    if (!page)
      return;
    const std::string main_frame = Text(tree, "/result/frameTree/frame/id");
    if (!main_frame.empty()) {
      std::lock_guard<std::mutex> lock(page->mutex_);
      page->main_frame_id_ = main_frame;
    }
    if (--*unanswered == 0)
      page->OnSetUp(session);
  });
  for (auto& command : setup) {
    connection_->Send(command.first, std::move(command.second), session, [weak, session, unanswered](const Json&) {
      std::shared_ptr<EnginePage> page = weak.lock();
      if (page && --*unanswered == 0)
        page->OnSetUp(session);
    });
  }
}

void EnginePage::SetUpAtOnce(const std::string& session) {
  // A held window runs no script before it is resumed, and the engine applies a session's
  // commands in their order: the set-up sent ahead of the resume is in place before the window's
  // first document, with no answer waited for. (One that cannot reach its opener has no renderer
  // until its first document loads, and is answered only from there.)
  PageSetUp::Commands setup;
  if (!TakeSetUp(&setup))
    return;
  connection_->Send("Page.enable", Json::object(), session);
  for (auto& command : setup)
    connection_->Send(command.first, std::move(command.second), session);
  OnSetUp(session);
}

void EnginePage::OnSetUp(const std::string& session) {
  std::vector<Json> held;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::kClosed)
      return;
    state_ = State::kReady;
    // Set up, a held window may run: its first request comes next, to be decided like any other.
    if (set_up_.waits_for_resume()) {
      std::function<void()> resumed = set_up_.TakeResume();
      connection_->Send("Runtime.runIfWaitingForDebugger", Json::object(), session, [resumed](const Json&) {
        if (resumed)
          resumed();
      });
    }
    held = set_up_.TakeHeldRequests();
    // Sent under the lock, so a command made meanwhile on another thread cannot overtake them.
    for (auto& command : set_up_.TakeWaiting())
      connection_->Send(command.first, std::move(command.second), session);
  }
  for (const Json& request : held)
    OnRequestPaused(request);
}

void EnginePage::Command(const std::string& method, Json params) {
  std::string session;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::kClosed)
      return;
    if (state_ != State::kReady) {
      set_up_.Wait(method, std::move(params));
      return;
    }
    if (method == "Runtime.evaluate" && windows_pending_ > 0) {
      held_scripts_.push_back(std::move(params));
      return;
    }
    session = session_;
  }
  connection_->Send(method, std::move(params), session);
}

void EnginePage::Navigate(const std::string& url) {
  Command("Page.navigate", Json{{"url", url}, {"transitionType", "typed"}});
}

void EnginePage::Reload(bool ignore_cache) {
  Command("Page.reload", Json{{"ignoreCache", ignore_cache}});
}

void EnginePage::Stop() {
  Command("Page.stopLoading", Json::object());
}

void EnginePage::GoToHistoryOffset(int offset) {
  int entry = -1;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!loads_.EntryAt(offset, &entry))
      return;
  }
  Command("Page.navigateToHistoryEntry", Json{{"entryId", entry}});
}

void EnginePage::AnswerDocumentRequest(const std::string& request_id, bool allow) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    loads_.OnDocumentAnswered(request_id, allow);  // refused: the page stays, and nothing failed
  }
  if (allow)
    Command("Fetch.continueRequest", Json{{"requestId", request_id}});
  else
    Command("Fetch.failRequest", Json{{"requestId", request_id}, {"errorReason", "Aborted"}});
}

void EnginePage::AnswerAuth(const std::string& request_id,
                            bool provide,
                            const std::string& username,
                            const std::string& password) {
  Json answer{{"response", provide ? "ProvideCredentials" : "CancelAuth"}};
  if (provide) {
    answer["username"] = username;
    answer["password"] = password;
  }
  Command("Fetch.continueWithAuth", Json{{"requestId", request_id}, {"authChallengeResponse", answer}});
}

void EnginePage::Crash() {
  Command("Page.crash", Json::object());
}

void EnginePage::Resize(int width, int height) {
  if (width <= 0 || height <= 0)
    return;  // minimised: the page keeps its last size
  {
    std::lock_guard<std::mutex> lock(mutex_);
    size_ = {width, height};
  }
  Command("Emulation.setDeviceMetricsOverride", DeviceMetrics(width, height));
}

void EnginePage::Evaluate(const std::string& script) {
  Command("Runtime.evaluate", Json{{"expression", script}, {"userGesture", true}});
}

void EnginePage::DispatchMouse(const Json& event) {
  Command("Input.dispatchMouseEvent", event);
}

void EnginePage::DispatchKey(const Json& event) {
  Command("Input.dispatchKeyEvent", event);
}

void EnginePage::Close() {
  std::string target, session;
  std::vector<Json> held_requests;
  bool held = false;
  std::function<void()> resumed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::kClosed)
      return;
    state_ = State::kClosed;
    sink_ = nullptr;
    target = target_id_;
    session = session_;
    held = set_up_.waits_for_resume();
    resumed = set_up_.TakeResume();
    held_requests = set_up_.TakeHeldRequests();
    set_up_.Drop();
    held_scripts_.clear();
    target_waiters_.clear();
  }
  if (pictures_)
    pictures_->Stop();
  if (!session.empty())
    connection_->RemoveEventHandler(session);
  if (target.empty()) {
    if (resumed)
      resumed();  // never attached: nothing of it runs
    return;
  }
  if (EngineHost* host = EngineHost::Current())
    host->popups().RemovePage(target);
  if (held)
    UnheardClose::Start(*connection_, target, session, std::move(held_requests), true,
                        std::move(resumed));  // adopted, closed before it ran
  else
    connection_->Send("Target.closeTarget", Json{{"targetId", target}});
}

void EnginePage::AnswerDialog(bool accept, const std::string& prompt_text) {
  Command("Page.handleJavaScriptDialog", Json{{"accept", accept}, {"promptText", prompt_text}});
}

void EnginePage::CloseAfterUnload() {
  std::string session;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::kClosed)
      return;
    unloading_ = true;
    session = ReadySessionLocked();
  }
  if (session.empty()) {
    // Not set up yet: no document a person could have used.
    Emit(event::UnloadAgreed());
    return;
  }
  // The engine refuses while a navigation commits (the document being left already had its say).
  std::weak_ptr<EnginePage> weak = shared_from_this();
  connection_->Send("Page.close", Json::object(), session, [weak](const Json& reply) {
    std::shared_ptr<EnginePage> page = weak.lock();
    if (page && !ReplyError(reply).empty())
      page->Emit(event::UnloadAgreed());
  });
}

void EnginePage::RefuseUnload() {
  std::string session;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    unloading_ = false;
    session = ReadySessionLocked();
  }
  AnswerDialog(false, std::string());
  // The engine ends its close when the page's handler returns; a close asked for before that is
  // merged into the refused one. A script's round trip, run after the handler, shows it returned.
  std::weak_ptr<EnginePage> weak = shared_from_this();
  connection_->Send("Runtime.evaluate", Json{{"expression", "0"}}, session, [weak](const Json&) {
    if (std::shared_ptr<EnginePage> page = weak.lock())
      page->Emit(event::UnloadRefused());
  });
}

void EnginePage::AnswerLocation(const std::string& request_id, const std::string& origin, bool allow) {
  if (!IsRequestId(request_id))
    return;
  std::string context;
  LocationAsk asked;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    context = browser_context_;
    auto found = location_asks_.find(std::atoll(request_id.c_str()));
    if (found == location_asks_.end())
      return;
    asked = found->second;
    location_asks_.erase(found);
  }
  Json permission{
      {"permission", {{"name", "geolocation"}}}, {"setting", allow ? "granted" : "denied"}, {"origin", origin}};
  if (!context.empty())
    permission["browserContextId"] = context;
  // The page asks the engine only once the permission is set.
  std::weak_ptr<EnginePage> weak = shared_from_this();
  connection_->Send("Browser.setPermission", permission, std::string(), [weak, asked](const Json&) {
    if (std::shared_ptr<EnginePage> page = weak.lock())
      page->EvaluateInContext(PageWatchers::LocationGo(asked.gate_id), asked.context_id);
  });
}

void EnginePage::OnEvent(const std::string& method, const Json& params) {
  if (method == "Page.screencastFrame") {
    OnScreencastFrame(params);
  } else if (method == "Fetch.requestPaused") {
    OnRequestPaused(params);
  } else if (method == "Runtime.bindingCalled") {
    OnBindingCalled(params);
  } else if (method == "Fetch.authRequired") {
    OnAuthRequired(params);
  } else if (method == "Page.frameNavigated") {
    // A commit names its address: one that does not is no commit of the engine's, and is ignored.
    const Json& frame = Object(params, "frame");
    if (Field(frame, "url").is_string()) {
      if (!frame.contains("parentId"))
        Emit(event::MainFrameNavigated());  // its dialogs end before it commits
      OnFrameNavigated(params);
    }
  } else if (method == "Page.navigatedWithinDocument" && IsMainFrame(params, "frameId") &&
             Field(params, "url").is_string()) {
    event::Committed moved;
    moved.url = Text(params, "url");
    moved.same_document = true;
    Emit(moved);
  } else if (method == "Page.frameStoppedLoading" && IsMainFrame(params, "frameId")) {
    OnLoadingStopped();
  } else if (method == "Network.responseReceived" && Text(params, "type") == "Document") {
    std::lock_guard<std::mutex> lock(mutex_);
    loads_.OnDocumentResponse(Text(params, "requestId"), Int(params, "/response/status"));
  } else if (method == "Network.loadingFailed") {
    OnLoadingFailed(params);
  } else if (method == "Page.frameRequestedNavigation") {
    const std::string url = Text(params, "url");
    if (!IsWebScheme(url))
      Emit(event::ExternalNavigation{url});
  } else if (method == "Page.windowOpen" && Field(params, "url").is_string()) {
    OnWindowOpen(params);  // the page's scripts wait for the window: only one the engine names counts
  } else if (method == "Page.javascriptDialogOpening") {
    OnDialogOpening(params);
  } else if (method == "Page.downloadWillBegin" || method == "Page.downloadProgress") {
    OnDownloadEvent(method, params);
  } else if (method == "Inspector.targetCrashed" || method == "Target.detachedFromTarget") {
    OnDetached(method);
  } else if (method.compare(0, 8, "Runtime.") == 0) {
    OnContextEvent(method, params);
  } else if (method == "Input.dragIntercepted" && Field(params, "data").is_object()) {
    Emit(event::DragIntercepted{Object(params, "data").dump(-1, ' ', false, Json::error_handler_t::replace)});
  }
  if (method == "Page.frameAttached" || method == "Page.frameNavigated" || method == "Page.frameDetached")
    OnFrameEvent(method, params);
}

void EnginePage::OnFrameEvent(const std::string& method, const Json& params) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (method == "Page.frameDetached") {
    frames_.erase(Text(params, "frameId"));
    return;
  }
  const bool attached = method == "Page.frameAttached";
  const std::string id = attached ? Text(params, "frameId") : Text(params, "/frame/id");
  if (id.empty())
    return;
  FrameInfo& frame = frames_[id];
  frame.parent = attached ? Text(params, "parentFrameId") : Text(params, "/frame/parentId");
  if (!attached)
    frame.url = Text(params, "/frame/url");
}

void EnginePage::OnContextEvent(const std::string& method, const Json& params) {
  if (method == "Runtime.executionContextCreated") {
    const Json& context = Object(params, "context");
    const int id = Int(context, "id");
    const std::string frame = Text(context, "/auxData/frameId");
    std::lock_guard<std::mutex> lock(mutex_);
    if (id > 0 && !frame.empty() && Text(context, "name") == PageScript::kWorld)
      world_contexts_[id] = frame;
    return;
  }
  event::ContextReleased released;
  if (method == "Runtime.executionContextDestroyed") {
    released.context_id = Int(params, "executionContextId");
    std::lock_guard<std::mutex> lock(mutex_);
    world_contexts_.erase(released.context_id);
    for (auto ask = location_asks_.begin(); ask != location_asks_.end();)
      ask = ask->second.context_id == released.context_id ? location_asks_.erase(ask) : std::next(ask);
  } else if (method == "Runtime.executionContextsCleared") {
    released.context_id = -1;
    std::lock_guard<std::mutex> lock(mutex_);
    world_contexts_.clear();
    location_asks_.clear();
  } else {
    return;
  }
  Emit(released);
}

bool EnginePage::FrameOfContext(int context_id, bool* main_frame, std::string* url) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto context = world_contexts_.find(context_id);
  if (context == world_contexts_.end())
    return false;
  std::string frame = context->second;
  auto info = frames_.find(frame);
  // A frame the engine has said nothing of yet is the main frame's first document.
  *main_frame = info == frames_.end() ? frame == main_frame_id_ : info->second.parent.empty();
  // A blank document has its parent's origin.
  for (int depth = 0; info != frames_.end() && depth < 64; ++depth) {
    const std::string& address = info->second.url;
    if ((!address.empty() && address != "about:blank") || info->second.parent.empty()) {
      *url = address;
      break;
    }
    info = frames_.find(info->second.parent);
  }
  return true;
}

void EnginePage::OnWindowOpen(const Json& params) {
  WindowOpenRequest request;
  request.url = Text(params, "url");
  request.name = Text(params, "windowName");
  request.user_gesture = Flag(params, "userGesture");
  const Json features = Array(params, "windowFeatures");
  for (const Json& feature : features) {
    if (feature.is_string())
      request.features.push_back(feature.get<std::string>());
  }
  std::string target;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    target = target_id_;
    ++windows_pending_;
  }
  EngineHost* host = EngineHost::Current();
  if (!host || !host->popups().OnWindowOpen(target, std::move(request)))
    OnWindowDecided();
}

void EnginePage::OnPopupRequested(std::shared_ptr<HeldPopup> popup) {
  std::weak_ptr<EnginePage> weak = shared_from_this();
  popup->set_on_resumed([weak] {
    if (std::shared_ptr<EnginePage> page = weak.lock())
      page->OnWindowDecided();
  });
  Emit(event::Popup{std::move(popup)});  // with no sink (closed) the popup goes unmade
}

void EnginePage::OnWindowDecided() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (windows_pending_ > 0)
    --windows_pending_;
  if (windows_pending_ > 0 || state_ != State::kReady)
    return;
  // Sent under the lock, so a script made meanwhile on another thread cannot overtake them.
  for (Json& script : held_scripts_)
    connection_->Send("Runtime.evaluate", std::move(script), session_);
  held_scripts_.clear();
}

void EnginePage::OnDialogOpening(const Json& params) {
  event::Dialog dialog;
  dialog.url = Text(params, "url");
  dialog.type = Text(params, "type");
  // The engine's dialogs are of these kinds; another is none the page opened, and is ignored.
  if (dialog.type != "alert" && dialog.type != "confirm" && dialog.type != "prompt" && dialog.type != "beforeunload")
    return;
  dialog.message = Text(params, "message");
  dialog.default_prompt = Text(params, "defaultPrompt");
  Emit(dialog);
}

void EnginePage::OnDetached(const std::string& method) {
  bool agreed = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    agreed = unloading_ && method == "Target.detachedFromTarget";
  }
  // A target that goes unasked and uncrashed (a crash is reported first) closed itself.
  if (agreed)
    Emit(event::UnloadAgreed());
  else if (method == "Target.detachedFromTarget")
    Emit(event::ClosedByPage());
  else
    Emit(event::Terminated());
}

void EnginePage::OnScreencastFrame(const Json& params) {
  // Acknowledged at once, so the engine goes on painting; only the newest picture is kept, and
  // it is decoded off this thread, so replies never queue behind a picture.
  AcknowledgePicture(Int(params, "sessionId"));
  auto data = params.find("data");
  if (data != params.end() && data->is_string())
    pictures_->Offer(data->get<std::string>());
}

void EnginePage::AcknowledgePicture(int screencast) {
  const Json ack{{"sessionId", screencast}};
  std::string session;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    session = ReadySessionLocked();
  }
  if (session.empty()) {
    Command("Page.screencastFrameAck", ack);  // goes once the page is set up; never once closed
    return;
  }
  if (connection_->Send("Page.screencastFrameAck", ack, session) || !refused_acks_.Refused(screencast))
    return;
  // The engine has stopped reading: unacknowledged, the picture would keep it from painting.
  std::weak_ptr<EnginePage> weak = shared_from_this();
  connection_->WhenWritable([weak] {
    if (std::shared_ptr<EnginePage> page = weak.lock())
      page->ResendRefusedAcks();
  });
}

void EnginePage::ResendRefusedAcks() {
  int screencast = 0;
  for (int count = refused_acks_.Take(&screencast); count > 0; --count)
    AcknowledgePicture(screencast);
}

bool EnginePage::IsMainFrame(const Json& params, const char* key) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A page target's main frame has the target's id; a window a page opened may have another.
  return Text(params, key) == main_frame_id_;
}

void EnginePage::OnRequestPaused(const Json& params) {
  if (!Field(params, "requestId").is_string())
    return;  // nothing the engine holds: it could not be answered
  const std::string request_id = Text(params, "requestId");
  if (params.contains("responseStatusCode") || params.contains("responseErrorReason")) {
    OnResponsePaused(request_id, params);
    return;
  }
  const Json request = Object(params, "request");
  if (Text(params, "resourceType") != "Document") {
    Command("Fetch.failRequest", Json{{"requestId", request_id}, {"errorReason", "BlockedByClient"}});
    return;
  }
  if (!IsMainFrame(params, "frameId")) {
    Command("Fetch.continueRequest", Json{{"requestId", request_id}});  // a sub-frame's document
    return;
  }
  if (!Field(request, "url").is_string()) {
    // No address the client could judge: it does not go on unasked.
    Command("Fetch.failRequest", Json{{"requestId", request_id}, {"errorReason", "BlockedByClient"}});
    return;
  }
  const std::string network_id = Text(params, "networkId");
  event::DocumentRequested event;
  event.request_id = request_id;
  event.url = Text(request, "url");
  event.method = Text(request, "method", "GET");
  event.headers = ToHeaderList(Object(request, "headers"));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    event.redirect = loads_.OnDocumentRequested(request_id, network_id);
  }
  Emit(event);
}

void EnginePage::OnResponsePaused(const std::string& request_id, const Json& params) {
  const int status = Int(params, "responseStatusCode");
  const HeaderList headers = ToHeaderList(Array(params, "responseHeaders"));
  const std::string network_id = Text(params, "networkId");
  if (!IsMainFrame(params, "frameId") || !is_download_ || !is_download_(status, headers)) {
    Command("Fetch.continueRequest", Json{{"requestId", request_id}});
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    loads_.IgnoreFailure(network_id);  // its end in the engine is no load error: the page stays
  }
  // The engine turns the navigation into its own download (event::DownloadBegan follows); the runtime
  // hears of the response first, for its headers.
  Emit(event::DownloadResponse{Text(params, "/request/url"), headers});
  Command("Fetch.continueRequest", Json{{"requestId", request_id}});
}

void EnginePage::OnDownloadEvent(const std::string& method, const Json& params) {
  const std::string guid = Text(params, "guid");
  if (guid.empty())
    return;
  if (method == "Page.downloadWillBegin") {
    Emit(event::DownloadBegan{guid, Text(params, "url"), Text(params, "suggestedFilename")});
    return;
  }
  event::DownloadProgress event;
  event.guid = guid;
  event.state = Text(params, "state");
  event.received = std::max(0LL, Integer(params, "receivedBytes"));
  const long long total = Integer(params, "totalBytes");
  event.total = total > 0 ? total : -1;
  Emit(event);
}

void EnginePage::CancelDownload(const std::string& guid) {
  std::string context;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    context = browser_context_;
  }
  Json params{{"guid", guid}};
  if (!context.empty())
    params["browserContextId"] = context;
  connection_->Send("Browser.cancelDownload", params);
}

void EnginePage::OnAuthRequired(const Json& params) {
  if (!Field(params, "requestId").is_string())
    return;  // nothing the engine holds: it could not be answered
  const Json challenge = Object(params, "authChallenge");
  event::AuthRequired event;
  event.request_id = Text(params, "requestId");
  event.url = Text(params, "/request/url");
  event.realm = Text(challenge, "realm");
  event.scheme = Text(challenge, "scheme");
  const std::string origin = Text(challenge, "origin");  // scheme://host[:port]
  const size_t host_start = origin.find("://") == std::string::npos ? 0 : origin.find("://") + 3;
  const size_t colon = origin.find(':', host_start);
  event.host = origin.substr(host_start, colon == std::string::npos ? std::string::npos : colon - host_start);
  event.port = colon == std::string::npos ? (origin.compare(0, 5, "https") == 0 ? 443 : 80)
                                          : std::atoi(origin.c_str() + colon + 1);
  Emit(event);
}

void EnginePage::OnFrameNavigated(const Json& params) {
  const Json frame = Object(params, "frame");
  if (frame.contains("parentId") || !IsMainFrame(frame, "id"))
    return;
  if (!Text(frame, "unreachableUrl").empty())
    return;  // the engine's error page: the failure was reported as such
  event::Committed event;
  event.url = Text(frame, "url");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    event.status = loads_.document_status();
    if (blank_entry_first_ && event.url != "about:blank") {
      blank_entry_first_ = false;
      forget_blank_entry_ = true;
    }
  }
  Emit(event);
}

void EnginePage::OnLoadingFailed(const Json& params) {
  const std::string network_id = Text(params, "requestId");
  event::LoadFailed event;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!loads_.IsLoadFailure(network_id))
      return;
  }
  event.error = Text(params, "errorText");
  event.cancelled = Flag(params, "canceled");
  Emit(event);
}

void EnginePage::OnLoadingStopped() {
  // The load's end is reported with the history and text it left.
  std::string session;
  bool forget_blank_entry = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    session = ReadySessionLocked();
    forget_blank_entry = forget_blank_entry_ && !session.empty();
    if (forget_blank_entry)
      forget_blank_entry_ = false;
  }
  // A browser opens on its address, so its first page is the only entry of its history, and
  // the engine lets only such a page (or one a script opened) close itself with window.close().
  // Not asked as the page commits: while the engine swaps the page's renderer it refuses this.
  if (forget_blank_entry)
    connection_->Send("Page.resetNavigationHistory", Json::object(), session);
  std::weak_ptr<EnginePage> weak = shared_from_this();
  connection_->Send("Page.getNavigationHistory", Json::object(), session, [weak, session](const Json& history) {
    std::shared_ptr<EnginePage> page = weak.lock();
    if (!page)
      return;
    page->connection_->Send("Runtime.evaluate", Json{{"expression", kVisibleText}, {"returnByValue", true}}, session,
                            [weak, history](const Json& text) {
                              std::shared_ptr<EnginePage> same = weak.lock();
                              if (!same)
                                return;
                              event::LoadStopped stopped;
                              stopped.text = Text(text, "/result/result/value");
                              same->OnHistory(history, stopped);
                            });
  });
}

void EnginePage::OnHistory(const Json& reply, event::LoadStopped stopped) {
  const Json entries = Array(reply, "/result/entries");
  const int index = Int(reply, "/result/currentIndex", -1);
  // The blank document the page was opened on is no place to go back to.
  const size_t first = !entries.empty() && Text(entries[0], "url") == "about:blank" ? 1 : 0;
  std::vector<int> ids;
  for (size_t i = first; i < entries.size(); ++i)
    ids.push_back(Int(entries[i], "id"));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    loads_.SetHistory(std::move(ids), index - static_cast<int>(first));
    stopped.can_go_back = loads_.can_go_back();
    stopped.can_go_forward = loads_.can_go_forward();
  }
  Emit(stopped);
}

void EnginePage::OnBindingCalled(const Json& params) {
  const std::string name = Text(params, "name");
  const std::string payload = Text(params, "payload");
  const int context = Int(params, "executionContextId");
  // The bindings live only in the runtime's world; which frame called, and its address, are the
  // engine's knowledge, never the payload's.
  bool main_frame = false;
  std::string frame_url;
  if (!FrameOfContext(context, &main_frame, &frame_url))
    return;
  if (name == kTitleWatcher.binding) {
    if (main_frame)
      Emit(event::Title{payload});
  } else if (name == PageWatchers::kRegionsWatcher.binding) {
    if (main_frame)
      Emit(event::Regions{payload});
  } else if (name == PageWatchers::kLocationRelay.binding) {
    const std::string gate_id = payload;
    if (!IsRequestId(gate_id) || frame_url.empty())
      return;
    long long ask = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      constexpr size_t kMaxWaiting = 1000;  // a page asking in a loop waits for the runtime's answers
      if (location_asks_.size() >= kMaxWaiting)
        return;
      ask = ++last_location_ask_;
      location_asks_[ask] = LocationAsk{context, std::atoll(gate_id.c_str())};
    }
    Emit(event::LocationRequested{std::to_string(ask), frame_url});
  } else if (name == kContextMenuWatcher.binding) {
    Emit(event::ContextMenu{payload, frame_url, !main_frame});
  } else if (name == UnloadWatcher::kRelay.binding) {
    Emit(event::UnloadHandler());
  } else if (name == QueryBridge::kRelay.binding) {
    Emit(event::Query{payload, context});
  }
}

void EnginePage::UpdateDevicePosition() {
  Command("Emulation.setGeolocationOverride", DevicePosition::OverrideParams());
}

void EnginePage::EvaluateInContext(const std::string& script, int context_id) {
  Command("Runtime.evaluate", Json{{"expression", script}, {"contextId", context_id}});
}

void EnginePage::DispatchDrag(const Json& event) {
  Command("Input.dispatchDragEvent", event);
}

void EnginePage::WithTargetId(std::function<void(const std::string& target_id)> known) {
  std::string target;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::kClosed)
      return;
    if (state_ == State::kAttaching) {
      target_waiters_.push_back(std::move(known));
      return;
    }
    target = target_id_;
  }
  known(target);
}

void EnginePage::RequestContextMenu(int x, int y) {
  Evaluate(ContextMenuRequestScript(x, y));
}

void EnginePage::ReadSelection(std::function<void(const std::string& text)> done) {
  std::string session;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    session = ReadySessionLocked();
  }
  if (session.empty()) {
    done(std::string());  // not set up yet (nothing can be selected) or closed
    return;
  }
  connection_->Send("Runtime.evaluate", Json{{"expression", std::string(kSelectionScript)}, {"returnByValue", true}},
                    session, [done](const Json& reply) { done(Text(reply, "/result/result/value")); });
}

void EnginePage::InsertText(const std::string& text) {
  Command("Input.insertText", Json{{"text", text}});
}

void EnginePage::Emit(const PageEvent& event) {
  Sink sink;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sink = sink_;
  }
  if (sink)
    sink(event);
}

}  // namespace engine
}  // namespace cef_standin
