#include "libcef/engine/engine_page.h"

#include <atomic>

#include "libcef/engine/devtools_connection.h"
#include "libcef/engine/engine_host.h"
#include "libcef/engine/page_watchers.h"

namespace cef_standin {
namespace engine {

namespace {

// Reports every change of the document's title, also those made by scripts,
// through the binding below. Installed before any script of the page runs.
const char kTitleBinding[] = "cefStandinTitle";
const char kTitleWatcher[] =
    "(() => { let last = null;"
    " const report = () => { const t = document.title;"
    "   if (t !== last && document.querySelector('title')) { last = t; window.cefStandinTitle(t); } };"
    " new MutationObserver(report).observe(document, {subtree: true, childList: true, characterData: true});"
    "})();";

// The position a page is given once its location request was allowed (Shanghai).
constexpr double kLatitude = 31.2304;
constexpr double kLongitude = 121.4737;
constexpr double kAccuracy = 10;

// An event of what the page does besides loading and painting.
PageEvent PageAction(PageEvent::Kind kind,
                     const std::string& text,
                     const std::string& url = std::string(),
                     const std::string& method = std::string(),
                     const std::string& body = std::string()) {
  PageEvent event{kind, nullptr, "", "", "", ""};
  event.text = text;
  event.url = url;
  event.method = method;
  event.body = body;
  return event;
}

bool IsRequestId(const std::string& id) {
  return !id.empty() && id.size() < 10 && id.find_first_not_of("0123456789") == std::string::npos;
}

// Frames as PNG: exact colours and sharp text; the engine sends one only when something changed.
constexpr int kMaxFrameSide = 8192;

std::string WithoutFragment(const std::string& url) {
  return url.substr(0, url.find('#'));
}

bool IsWebScheme(const std::string& url) {
  const std::string scheme = url.substr(0, url.find(':'));
  for (const char* web : {"http", "https", "data", "about", "blob", "javascript", "file", "chrome", "devtools"}) {
    if (scheme == web)
      return true;
  }
  return scheme.empty() || scheme.size() == url.size();
}

}  // namespace

std::shared_ptr<EnginePage> EnginePage::Open(int width, int height, unsigned background, Sink sink) {
  EngineHost* host = EngineHost::Current();
  if (!host)
    return nullptr;
  std::shared_ptr<EnginePage> page(new EnginePage(&host->connection(), std::move(sink)));
  page->Attach(host->browser_context(), width, height, background);
  return page;
}

EnginePage::EnginePage(DevToolsConnection* connection, Sink sink) : connection_(connection), sink_(std::move(sink)) {}

EnginePage::~EnginePage() {
  Close();
}

void EnginePage::Attach(const std::string& browser_context, int width, int height, unsigned background) {
  size_ = {width, height};
  browser_context_ = browser_context;
  std::weak_ptr<EnginePage> weak = shared_from_this();
  connection_->Send("Target.createTarget",
                    Json{{"url", "about:blank"}, {"background", false}, {"browserContextId", browser_context}},
                    std::string(), [weak](const Json& reply) {
                      std::shared_ptr<EnginePage> page = weak.lock();
                      if (!page)
                        return;
                      const std::string target = reply.value("/result/targetId"_json_pointer, std::string());
                      if (target.empty()) {
                        page->Emit(PageEvent{PageEvent::Kind::kTerminated, nullptr, ReplyError(reply), "", "", ""});
                        return;
                      }
                      page->connection_->Send(
                          "Target.attachToTarget", Json{{"targetId", target}, {"flatten", true}}, std::string(),
                          [weak, target](const Json& attached) {
                            std::shared_ptr<EnginePage> same = weak.lock();
                            if (same)
                              same->OnAttached(target, attached.value("/result/sessionId"_json_pointer, std::string()));
                          });
                    });
  // The page's set-up goes first, and is answered, before anything asked of the page: a binding
  // or script added while a document loads may miss that document.
  setup_ = {
      {"Inspector.enable", Json::object()},
      {"Runtime.enable", Json::object()},  // bindings report only while it is on
      {"Runtime.addBinding", Json{{"name", kTitleBinding}}},
      {"Page.addScriptToEvaluateOnNewDocument", Json{{"source", kTitleWatcher}}},
      {"Runtime.addBinding", Json{{"name", PageWatchers::kRegionsBinding}}},
      {"Page.addScriptToEvaluateOnNewDocument", Json{{"source", PageWatchers::kRegionsWatcher}}},
      {"Runtime.addBinding", Json{{"name", PageWatchers::kLocationBinding}}},
      {"Page.addScriptToEvaluateOnNewDocument", Json{{"source", PageWatchers::kLocationGate}}},
      {"Emulation.setGeolocationOverride",
       Json{{"latitude", kLatitude}, {"longitude", kLongitude}, {"accuracy", kAccuracy}}},
      // Documents are the runtime's to load; the favicon the engine asks for on its own is not
      // wanted (the page never asked for it, and the server would see a request the program never made).
      {"Fetch.enable",
       Json{{"patterns",
             Json::array({Json{{"urlPattern", "*"}, {"resourceType", "Document"}, {"requestStage", "Request"}},
                          Json{{"urlPattern", "*/favicon.ico"}, {"requestStage", "Request"}}})}}},
      {"Emulation.setFocusEmulationEnabled", Json{{"enabled", true}}},
      {"Emulation.setDefaultBackgroundColorOverride", Json{{"color",
                                                            {{"r", (background >> 16) & 0xFF},
                                                             {"g", (background >> 8) & 0xFF},
                                                             {"b", background & 0xFF},
                                                             {"a", ((background >> 24) & 0xFF) / 255.0}}}}},
      {"Page.startScreencast",
       Json{{"format", "png"}, {"maxWidth", kMaxFrameSide}, {"maxHeight", kMaxFrameSide}, {"everyNthFrame", 1}}},
  };
  Resize(width, height);
}

void EnginePage::OnAttached(const std::string& target_id, const std::string& session) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    target_id_ = target_id;
    if (closed_ || session.empty()) {
      // Closed meanwhile: the target goes too.
      connection_->Send("Target.closeTarget", Json{{"targetId", target_id}});
      return;
    }
    attached_session_ = session;
  }
  std::weak_ptr<EnginePage> weak = shared_from_this();
  connection_->SetEventHandler(session, [weak](const std::string& method, const Json& params) {
    if (std::shared_ptr<EnginePage> page = weak.lock())
      page->OnEvent(method, params);
  });
  // Everything else waits until the page's domain is up: the engine's renderer was seen to crash
  // when emulation commands arrived right behind Page.enable.
  connection_->Send("Page.enable", Json::object(), session, [weak, session](const Json&) {
    if (std::shared_ptr<EnginePage> page = weak.lock())
      page->OnReady(session);
  });
}

void EnginePage::OnReady(const std::string& session) {
  std::vector<std::pair<std::string, Json> > setup;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_)
      return;
    setup.swap(setup_);
  }
  auto unanswered = std::make_shared<std::atomic<size_t> >(setup.size());
  std::weak_ptr<EnginePage> weak = shared_from_this();
  for (auto& command : setup) {
    connection_->Send(command.first, std::move(command.second), session, [weak, session, unanswered](const Json&) {
      std::shared_ptr<EnginePage> page = weak.lock();
      if (page && --*unanswered == 0)
        page->OnSetUp(session);
    });
  }
}

void EnginePage::OnSetUp(const std::string& session) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (closed_)
    return;
  session_ = session;
  // Sent under the lock, so a command made meanwhile on another thread cannot overtake them.
  for (auto& command : waiting_)
    connection_->Send(command.first, std::move(command.second), session);
  waiting_.clear();
}

void EnginePage::Command(const std::string& method, Json params) {
  std::string session;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_)
      return;
    if (session_.empty()) {
      waiting_.emplace_back(method, std::move(params));
      return;
    }
    session = session_;
  }
  connection_->Send(method, std::move(params), session);
}

void EnginePage::Show(const std::string& url, const ServedDocument& document) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    documents_[WithoutFragment(url)] = document;
  }
  Command("Page.navigate", Json{{"url", url}});
}

void EnginePage::Navigate(const std::string& url) {
  Command("Page.navigate", Json{{"url", url}});
}

void EnginePage::Reload(bool ignore_cache) {
  Command("Page.reload", Json{{"ignoreCache", ignore_cache}});
}

void EnginePage::Resize(int width, int height) {
  if (width <= 0 || height <= 0)
    return;  // minimised: the page keeps its last size
  {
    std::lock_guard<std::mutex> lock(mutex_);
    size_ = {width, height};
  }
  Command("Emulation.setDeviceMetricsOverride",
          Json{{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}});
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
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_)
      return;
    closed_ = true;
    sink_ = nullptr;
    target = target_id_;
    session = attached_session_;
    waiting_.clear();
  }
  if (!session.empty())
    connection_->RemoveEventHandler(session);
  if (!target.empty())
    connection_->Send("Target.closeTarget", Json{{"targetId", target}});
}

void EnginePage::AnswerDialog(bool accept, const std::string& prompt_text) {
  Command("Page.handleJavaScriptDialog", Json{{"accept", accept}, {"promptText", prompt_text}});
}

void EnginePage::CloseAfterUnload() {
  std::string session;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_)
      return;
    unloading_ = true;
    session = session_;
  }
  if (session.empty()) {
    // Not set up yet: no document a person could have used.
    Emit(PageAction(PageEvent::Kind::kUnloadAgreed, ""));
    return;
  }
  // The engine refuses while a navigation commits (the document being left already had its say).
  std::weak_ptr<EnginePage> weak = shared_from_this();
  connection_->Send("Page.close", Json::object(), session, [weak](const Json& reply) {
    std::shared_ptr<EnginePage> page = weak.lock();
    if (page && !ReplyError(reply).empty())
      page->Emit(PageAction(PageEvent::Kind::kUnloadAgreed, ""));
  });
}

void EnginePage::AnswerLocation(const std::string& request_id, const std::string& origin, bool allow) {
  if (!IsRequestId(request_id))
    return;
  std::string context;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    context = browser_context_;
  }
  Json permission{
      {"permission", {{"name", "geolocation"}}}, {"setting", allow ? "granted" : "denied"}, {"origin", origin}};
  if (!context.empty())
    permission["browserContextId"] = context;
  // The page asks the engine only once the permission is set.
  std::weak_ptr<EnginePage> weak = shared_from_this();
  connection_->Send("Browser.setPermission", permission, std::string(), [weak, request_id](const Json&) {
    if (std::shared_ptr<EnginePage> page = weak.lock())
      page->Command("Runtime.evaluate", Json{{"expression", PageWatchers::LocationGo(request_id)}});
  });
}

void EnginePage::OnEvent(const std::string& method, const Json& params) {
  if (method == "Page.screencastFrame") {
    OnScreencastFrame(params);
  } else if (method == "Fetch.requestPaused") {
    OnRequestPaused(params);
  } else if (method == "Runtime.bindingCalled") {
    OnBindingCalled(params);
  } else if (method == "Page.frameRequestedNavigation") {
    const std::string url = params.value("url", std::string());
    if (!IsWebScheme(url))
      Emit(PageEvent{PageEvent::Kind::kExternalNavigation, nullptr, "", url, "", ""});
  } else if (method == "Page.javascriptDialogOpening") {
    OnDialogOpening(params);
  } else if (method == "Page.frameNavigated") {
    const Json frame = params.value("frame", Json::object());
    if (frame.is_object() && !frame.contains("parentId"))
      Emit(PageAction(PageEvent::Kind::kMainFrameNavigated, ""));
  } else if (method == "Inspector.targetCrashed" || method == "Target.detachedFromTarget") {
    OnDetached(method);
  }
}

void EnginePage::OnDialogOpening(const Json& params) {
  Emit(PageAction(PageEvent::Kind::kDialog, params.value("message", std::string()), params.value("url", std::string()),
                  params.value("type", std::string()), params.value("defaultPrompt", std::string())));
}

void EnginePage::OnDetached(const std::string& method) {
  bool agreed = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    agreed = unloading_ && method == "Target.detachedFromTarget";
  }
  Emit(PageAction(agreed ? PageEvent::Kind::kUnloadAgreed : PageEvent::Kind::kTerminated, method));
}

void EnginePage::OnScreencastFrame(const Json& params) {
  Command("Page.screencastFrameAck", Json{{"sessionId", params.value("sessionId", 0)}});
  std::shared_ptr<const PageFrame> frame = PageFrame::Decode(params.value("data", std::string()));
  if (frame)
    Emit(PageEvent{PageEvent::Kind::kFrame, frame, "", "", "", ""});
}

void EnginePage::OnRequestPaused(const Json& params) {
  const std::string request_id = params.value("requestId", std::string());
  const Json request = params.value("request", Json::object());
  const std::string url = request.value("url", std::string());
  if (params.value("resourceType", std::string()) != "Document") {
    Command("Fetch.failRequest", Json{{"requestId", request_id}, {"errorReason", "BlockedByClient"}});
    return;
  }
  ServedDocument document;
  bool served = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = documents_.find(WithoutFragment(url));
    if (found != documents_.end()) {
      document = std::move(found->second);
      documents_.erase(found);
      served = true;
    }
  }
  if (!served) {
    // The page navigates on its own: the runtime loads it (and may refuse it) and then shows it.
    Command("Fetch.failRequest", Json{{"requestId", request_id}, {"errorReason", "Aborted"}});
    Emit(PageEvent{PageEvent::Kind::kDocumentRequested, nullptr, "", url, request.value("method", std::string("GET")),
                   request.value("postData", std::string())});
    return;
  }
  Json headers = Json::array();
  for (const auto& header : document.headers)
    headers.push_back(Json{{"name", header.first}, {"value", header.second}});
  Command("Fetch.fulfillRequest", Json{{"requestId", request_id},
                                       {"responseCode", document.status},
                                       {"responseHeaders", headers},
                                       {"body", EncodeBase64(document.body)}});
}

void EnginePage::OnBindingCalled(const Json& params) {
  const std::string name = params.value("name", std::string());
  const std::string payload = params.value("payload", std::string());
  if (name == kTitleBinding) {
    Emit(PageEvent{PageEvent::Kind::kTitle, nullptr, payload, "", "", ""});
  } else if (name == PageWatchers::kRegionsBinding) {
    Emit(PageAction(PageEvent::Kind::kRegions, payload));
  } else if (name == PageWatchers::kLocationBinding) {
    const Json request = Json::parse(payload, nullptr, false);
    // The page can call the binding itself: anything but the gate's own shape is dropped.
    if (!request.is_object() || !request.contains("id") || !request["id"].is_number_unsigned() ||
        !request.contains("url") || !request["url"].is_string())
      return;
    Emit(PageAction(PageEvent::Kind::kLocationRequested, std::to_string(request["id"].get<unsigned>()),
                    request["url"].get<std::string>()));
  }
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
