#include "libcef/engine/engine_host.h"

#include "libcef/process/runtime_observer.h"

#include <mutex>
#include <vector>

#include "include/base/cef_logging.h"

#include "libcef/engine/download_folder.h"
#include "libcef/engine/json_read.h"
#include "libcef/engine/web_socket.h"
#include "libcef/process/timeline.h"

namespace cef_standin {
namespace engine {

namespace {

// Bounded waits: a cold engine start on a loaded two-core machine takes a few seconds.
constexpr unsigned kStartTimeoutMs = 30000;
constexpr unsigned kCommandTimeoutMs = 10000;
constexpr unsigned kCloseTimeoutMs = 5000;

std::mutex g_engine_mutex;
std::unique_ptr<EngineHost> g_starting;               // launched, not yet connected
std::unique_ptr<EngineHost> g_running;                // connected: Current()
std::vector<std::unique_ptr<EngineHost> > g_retired;  // engines that died, until Stop()
std::mutex g_restart_mutex;                           // one restart at a time

std::wstring SharedEndpointFile() {
  RuntimeObserver* observer = RuntimeObserver::Get();
  return observer ? observer->SharedEngineEndpointFile() : std::wstring();
}

unsigned ReplyDeadlineMs() {
  RuntimeObserver* observer = RuntimeObserver::Get();
  return observer ? observer->EngineReplyDeadlineMs() : 0;
}

}  // namespace

EngineHost* EngineHost::Current() {
  std::lock_guard<std::mutex> lock(g_engine_mutex);
  return g_running.get();
}

EngineHost* EngineHost::Running() {
  std::lock_guard<std::mutex> restarting(g_restart_mutex);
  EngineHost* dead = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_engine_mutex);
    if (!g_running || g_running->connection_.connected())
      return g_running.get();
    dead = g_running.get();
  }
  std::string error;
  std::unique_ptr<EngineHost> fresh = dead->StartAgain(&error);
  if (!fresh) {
    LOG(ERROR) << "The browser engine could not be started again: " << error;
    return nullptr;
  }
  LOG(INFO) << "The browser engine was started again";
  std::lock_guard<std::mutex> lock(g_engine_mutex);
  if (g_running.get() != dead)
    return g_running.get();  // stopped meanwhile
  dead->relay_.Stop();       // its tools lost their page with it
  if (dead->process_)
    dead->process_->Release();  // its launcher removes what the engine left
  g_retired.push_back(std::move(g_running));
  g_running = std::move(fresh);
  return g_running.get();
}

std::unique_ptr<EngineHost> EngineHost::StartAgain(std::string* error) {
  std::unique_ptr<EngineHost> host(new EngineHost());
  host->options_ = options_;
  host->shared_endpoint_file_ = shared_endpoint_file_;
  if (process_) {
    host->process_.reset(new EngineProcess());
    if (!host->process_->Launch(options_, error))
      return nullptr;
  }
  if (!host->OpenConnection(error))
    return nullptr;
  std::function<void()> lost;
  {
    std::lock_guard<std::mutex> lock(g_engine_mutex);
    lost = lost_handler_;
  }
  host->SetLostHandler(lost);
  return host;
}

bool EngineHost::Start(const EngineOptions& options, std::string* error) {
  std::unique_ptr<EngineHost> host(new EngineHost());
  host->options_ = options;
  host->shared_endpoint_file_ = SharedEndpointFile();
  if (host->shared_endpoint_file_.empty()) {
    host->process_.reset(new EngineProcess());
    if (!host->process_->Launch(options, error))
      return false;
  }
  std::lock_guard<std::mutex> lock(g_engine_mutex);
  g_starting = std::move(host);
  return true;
}

bool EngineHost::Connect(std::string* error) {
  std::unique_ptr<EngineHost> host;
  {
    std::lock_guard<std::mutex> lock(g_engine_mutex);
    host = std::move(g_starting);
  }
  if (!host) {
    *error = "the engine was not started";
    return false;
  }
  if (!host->OpenConnection(error))
    return false;  // |host| goes, and with it the watchdog's connection: nothing is left running
  std::lock_guard<std::mutex> lock(g_engine_mutex);
  g_running = std::move(host);
  return true;
}

bool EngineHost::OpenConnection(std::string* error) {
  std::unique_ptr<MessageTransport> transport =
      process_ ? process_->WaitForPipe(kStartTimeoutMs, error) : ConnectToSharedEngine(error);
  if (!transport)
    return false;
  if (const unsigned deadline_ms = ReplyDeadlineMs())
    connection_.set_reply_deadline(deadline_ms);
  Timeline::Mark(process_ ? "engine's launcher connected" : "shared engine connected");
  connection_.Open(std::move(transport));
  // An own engine may still be starting: its first answer waits for it. New windows are held from
  // the start, asked for beside it: the engine answers both in one round trip.
  const unsigned first_answer_ms = process_ ? kStartTimeoutMs : kCommandTimeoutMs;
  popups_.Ask(first_answer_ms);
  connection_.Send(
      "Target.createBrowserContext", Json{{"disposeOnDetach", true}}, std::string(),
      [this](const Json& spare) {
        std::lock_guard<std::mutex> lock(spare_mutex_);
        spare_context_ = Text(spare, "/result/browserContextId");
      },
      first_answer_ms);
  const Json reply = connection_.SendAndWait("Target.createBrowserContext", Json{{"disposeOnDetach", true}},
                                             std::string(), first_answer_ms);
  browser_context_ = Text(reply, "/result/browserContextId");
  Timeline::Mark("engine answered its first command");
  if (browser_context_.empty()) {
    *error = process_ && !connection_.connected() ? process_->StartFailure(ReplyError(reply))
                                                  : "the engine gave no browser context: " + ReplyError(reply);
    return false;
  }
  if (!popups_.Started(error)) {
    *error = "the engine does not hold new windows: " + *error;
    return false;
  }
  return true;
}

std::unique_ptr<MessageTransport> EngineHost::ConnectToSharedEngine(std::string* error) {
  EngineEndpoint endpoint;
  if (!ReadEndpointFile(shared_endpoint_file_, &endpoint)) {
    *error = "the shared engine named by CEF_STANDIN_SHARED_ENGINE is not running";
    return nullptr;
  }
  std::unique_ptr<WebSocket> socket(new WebSocket());
  if (!socket->Connect(endpoint.port, endpoint.browser_path, error))
    return nullptr;
  return socket;
}

void EngineHost::Stop() {
  std::unique_ptr<EngineHost> host;
  std::vector<std::unique_ptr<EngineHost> > retired;
  {
    std::lock_guard<std::mutex> lock(g_engine_mutex);
    host = g_running ? std::move(g_running) : std::move(g_starting);
    retired.swap(g_retired);
  }
  if (!host)
    return;
  host->relay_.Stop();
  if (host->connection_.connected()) {
    host->connection_.SetLostHandler(nullptr);
    // Browser.close ends an own engine and all its processes; the watchdog is for what it leaves.
    // A shared engine only loses this runtime's context (and with it every page left in it).
    if (host->process_)
      host->connection_.SendAndWait("Browser.close", Json::object(), std::string(), kCloseTimeoutMs);
    else
      host->connection_.SendAndWait("Target.disposeBrowserContext", Json{{"browserContextId", host->browser_context_}},
                                    std::string(), kCloseTimeoutMs);
  }
  host->connection_.Close();
  if (host->process_)
    host->process_->Release();
  DownloadFolder::Remove();  // every browser is gone, and with it every download
}

std::string EngineHost::TakeSpareContext() {
  std::lock_guard<std::mutex> lock(spare_mutex_);
  std::string spare;
  spare.swap(spare_context_);
  return spare;
}

void EngineHost::SetLostHandler(std::function<void()> handler) {
  {
    std::lock_guard<std::mutex> lock(g_engine_mutex);
    lost_handler_ = handler;
  }
  connection_.SetLostHandler(std::move(handler));
}

}  // namespace engine
}  // namespace cef_standin
