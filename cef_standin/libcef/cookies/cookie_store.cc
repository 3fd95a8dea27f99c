#include "libcef/cookies/cookie_store.h"

#include <atomic>
#include <chrono>
#include <future>
#include <set>

#include "include/base/cef_logging.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/cookies/cookie_file.h"
#include "libcef/engine/engine_cookies.h"
#include "libcef/engine/engine_host.h"
#include "libcef/engine/json_read.h"
#include "libcef/net/url.h"
#include "libcef/threads/serial_jobs.h"

namespace cef_standin {

namespace {

constexpr unsigned kCommandTimeoutMs = 10000;

using engine::EngineCookies;
using engine::Json;

std::mutex& StoresMutex() {
  static std::mutex mutex;
  return mutex;
}

std::set<CookieStore*>& Stores() {
  static auto* stores = new std::set<CookieStore*>();
  return *stores;
}

Json Send(engine::EngineHost* host, const std::string& method, Json params) {
  return host->connection().SendAndWait(method, std::move(params), std::string(), kCommandTimeoutMs);
}

// Not waited for: a context may go on any thread, the connection's too.
void DisposeContext(engine::EngineHost* host, const std::string& context) {
  if (host && host == engine::EngineHost::Current() && !context.empty())
    host->connection().Send("Target.disposeBrowserContext", Json{{"browserContextId", context}});
}

}  // namespace

// The cookie files are written on the pool, one after the other, so that no runtime thread
// waits for the disk (the connection's thread least: replies would queue behind a write).
static SerialJobs& FileJobs() {
  static auto* jobs = new std::shared_ptr<SerialJobs>(std::make_shared<SerialJobs>());
  return **jobs;
}

// One writer of a store's file at a time; remembers what the file holds, so
// an unchanged list costs no disk flush. Each save takes a ticket when it asks the engine, and
// a list older than one already written is not written over it.
class CookieStore::FileWriter {
 public:
  uint64_t Ticket() { return ++tickets_; }

  void Write(uint64_t ticket, const std::wstring& folder, bool keep_session, const Json& cookies) {
    std::vector<net::Cookie> stored;
    for (const Json& cookie : cookies) {
      if (keep_session || !cookie.value("session", true))
        stored.push_back(EngineCookies::ToStored(cookie));
    }
    const std::string text = net::CookieFile::Serialize(stored);
    std::lock_guard<std::mutex> lock(mutex_);
    if (ticket < written_ticket_ || (folder == written_folder_ && text == written_))
      return;
    written_ticket_ = ticket;
    if (!net::CookieFile(folder).Save(stored)) {
      LOG(WARNING) << "The cookie file in " << ToUtf8(folder) << " could not be written";
      return;
    }
    written_folder_ = folder;
    written_ = text;
  }

 private:
  std::atomic<uint64_t> tickets_{0};
  std::mutex mutex_;
  uint64_t written_ticket_ = 0;
  std::wstring written_folder_;
  std::string written_;  // what the file holds since this store last wrote it
};

// The engine's browser context of a store: made once for each engine, filled from the file,
// then ready. Whoever asks meanwhile waits in its queue, not on a thread. A context made for
// an engine that has since been replaced, or after its store went, is disposed of.
class CookieStore::EngineContext {
 public:
  // True with |context| when it is ready for |host|. Else |ready| is queued, and |generation|
  // is set when this caller is the one to make it.
  bool ReadyOrQueue(engine::EngineHost* host, ContextReady* ready, std::string* context, uint64_t* generation) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (host_ == host && !id_.empty() && !making_) {
      *context = id_;
      return true;
    }
    waiters_.push_back(std::move(*ready));
    if (making_ && host_ == host)
      return false;
    making_ = true;
    host_ = host;
    id_.clear();
    *generation = ++generation_;
    return false;
  }

  // The context of |generation| is made and filled (|context| empty: the engine gave none).
  void Finish(uint64_t generation, engine::EngineHost* host, const std::string& context) {
    std::vector<ContextReady> waiters;
    bool stale = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stale = generation != generation_ || store_gone_;
      if (!stale) {
        making_ = false;
        id_ = context;
      }
      if (!stale || store_gone_)
        waiters.swap(waiters_);
    }
    if (stale)
      DisposeContext(host, context);
    for (const ContextReady& waiter : waiters)
      waiter(stale ? std::string() : context);
  }

  // False while there is no context ready.
  bool Ready(engine::EngineHost** host, std::string* context) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (making_ || id_.empty())
      return false;
    *host = host_;
    *context = id_;
    return true;
  }

  // The engine's context goes with its store (what it held was written as it changed); one
  // still being made goes once it is.
  void StoreGone() {
    engine::EngineHost* host = nullptr;
    std::string context;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      store_gone_ = true;
      if (!making_) {
        host = host_;
        context.swap(id_);
      }
    }
    DisposeContext(host, context);
  }

 private:
  mutable std::mutex mutex_;
  engine::EngineHost* host_ = nullptr;  // the engine |id_| belongs to
  std::string id_;
  bool making_ = false;
  bool store_gone_ = false;
  uint64_t generation_ = 0;  // the context being made; an older one's answer is stale
  std::vector<ContextReady> waiters_;
};

CookieStore::CookieStore(const std::wstring& path, bool persist_session_cookies)
    : path_(path),
      persist_session_cookies_(persist_session_cookies),
      context_(std::make_shared<EngineContext>()),
      writer_(std::make_shared<FileWriter>()) {
  std::lock_guard<std::mutex> lock(StoresMutex());
  Stores().insert(this);
}

CookieStore::~CookieStore() {
  {
    std::lock_guard<std::mutex> lock(StoresMutex());
    Stores().erase(this);
  }
  context_->StoreGone();
}

std::wstring CookieStore::path() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return path_;
}

bool CookieStore::persist_session_cookies() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return persist_session_cookies_;
}

void CookieStore::SetPath(const std::wstring& path, bool persist_session_cookies) {
  std::lock_guard<std::mutex> lock(mutex_);
  path_ = path;
  persist_session_cookies_ = persist_session_cookies;
}

void CookieStore::SetSupportedSchemes(const std::vector<std::string>& schemes) {
  std::lock_guard<std::mutex> lock(mutex_);
  supported_schemes_ = schemes;
}

std::vector<std::string> CookieStore::supported_schemes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return supported_schemes_;
}

bool CookieStore::SchemeKeepsCookies(const std::string& scheme) const {
  if (scheme == "http" || scheme == "https")
    return true;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::string& supported : supported_schemes_) {
    if (supported == scheme)
      return true;
  }
  return false;
}

void CookieStore::WhenContextReady(ContextReady ready) {
  engine::EngineHost* host = engine::EngineHost::Current();
  if (!host) {
    ready(std::string());
    return;
  }
  std::string context;
  uint64_t generation = 0;
  if (context_->ReadyOrQueue(host, &ready, &context, &generation)) {
    ready(context);
    return;
  }
  if (generation == 0)
    return;  // another caller is making it
  std::wstring folder;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    folder = path_;
  }
  std::shared_ptr<EngineContext> state = context_;
  const std::string spare = host->TakeSpareContext();
  if (!spare.empty()) {  // made at the engine's start, beside the runtime's own
    LoadFileInto(host, spare, folder, [state, host, generation, spare] { state->Finish(generation, host, spare); });
    return;
  }
  host->connection().Send(
      "Target.createBrowserContext", Json{{"disposeOnDetach", true}}, std::string(),
      [state, host, generation, folder](const Json& reply) {
        const std::string made = engine::Text(reply, "/result/browserContextId");  // none unless a string
        if (made.empty()) {
          LOG(ERROR) << "The engine gave no browser context for cookies: " << engine::ReplyError(reply);
          state->Finish(generation, host, std::string());
          return;
        }
        LoadFileInto(host, made, folder, [state, host, generation, made] { state->Finish(generation, host, made); });
      });
}

std::string CookieStore::ContextId() {
  auto answer = std::make_shared<std::promise<std::string> >();
  std::future<std::string> context = answer->get_future();
  WhenContextReady([answer](const std::string& made) { answer->set_value(made); });
  // The making's two round trips each end by the connection's own deadline; this bound only
  // keeps a lost answer from holding the caller for ever.
  if (context.wait_for(std::chrono::milliseconds(3 * kCommandTimeoutMs)) != std::future_status::ready)
    return std::string();
  return context.get();
}

std::string CookieStore::ReadyContextId() const {
  engine::EngineHost* host = nullptr;
  std::string context;
  if (!context_->Ready(&host, &context) || host != engine::EngineHost::Current())
    return std::string();
  return context;
}

void CookieStore::LoadFileInto(engine::EngineHost* host,
                               const std::string& context,
                               const std::wstring& folder,
                               std::function<void()> done) {
  if (folder.empty()) {
    done();
    return;
  }
  // Read on the pool, in order with the writes of the same files.
  FileJobs().Post([host, context, folder, done] {
    net::CookieFile file(folder);
    std::vector<net::Cookie> cookies;
    bool damaged = false;
    if (!file.Load(&cookies, &damaged) && damaged) {
      LOG(WARNING) << "The cookie file " << ToUtf8(file.path()) << " is damaged; kept the " << cookies.size()
                   << " cookies that could be read";
    }
    const int64_t now = static_cast<int64_t>(time(nullptr));
    Json params = Json::array();
    for (const net::Cookie& cookie : cookies) {
      if (!cookie.IsExpiredAt(now))
        params.push_back(EngineCookies::FromStored(cookie));
    }
    if (params.empty() || host != engine::EngineHost::Current()) {
      done();
      return;
    }
    const std::string path = ToUtf8(file.path());
    host->connection().Send("Storage.setCookies", Json{{"cookies", params}, {"browserContextId", context}},
                            std::string(), [path, done](const Json& reply) {
                              if (!engine::ReplyError(reply).empty())
                                LOG(WARNING)
                                    << "The engine refused cookies of " << path << ": " << engine::ReplyError(reply);
                              done();
                            });
  });
}

Json CookieStore::AllCookies() {
  engine::EngineHost* host = engine::EngineHost::Current();
  const std::string context = ContextId();
  if (!host || context.empty())
    return Json::array();
  const Json reply = Send(host, "Storage.getCookies", Json{{"browserContextId", context}});
  return reply.value("/result/cookies"_json_pointer, Json::array());
}

bool CookieStore::SetCookie(const std::string& url, const CefCookie& cookie) {
  const net::Url parsed = net::Url::Parse(ToUtf16(url));
  if (!parsed.is_valid() || parsed.host().empty() || CefString(&cookie.name).empty() ||
      !SchemeKeepsCookies(ToUtf8(parsed.scheme())))
    return false;
  engine::EngineHost* host = engine::EngineHost::Current();
  const std::string context = ContextId();
  if (!host || context.empty())
    return false;
  const Json reply =
      Send(host, "Storage.setCookies",
           Json{{"cookies", Json::array({EngineCookies::FromCefCookie(url, cookie)})}, {"browserContextId", context}});
  if (!engine::ReplyError(reply).empty())
    return false;
  Save(true);
  return true;
}

void CookieStore::Visit(const std::string& url, bool include_http_only, const Visitor& visit) {
  const Json all = AllCookies();
  const EngineCookies::UrlMatcher matcher(url);
  Json matching = Json::array();
  for (const Json& cookie : all) {
    if (url.empty() || matcher.Carries(cookie, include_http_only))
      matching.push_back(cookie);
  }
  Json deleted = Json::array();
  const int total = static_cast<int>(matching.size());
  for (int i = 0; i < total; ++i) {
    bool delete_cookie = false;
    const bool go_on = visit(EngineCookies::ToCefCookie(matching[i]), i, total, delete_cookie);
    if (delete_cookie)
      deleted.push_back(matching[i]);
    if (!go_on)
      break;
  }
  if (deleted.empty())
    return;
  Json kept = Json::array();
  for (const Json& cookie : all) {
    bool gone = false;
    for (const Json& victim : deleted)
      gone = gone || EngineCookies::SameCookie(cookie, victim);
    if (!gone)
      kept.push_back(cookie);
  }
  Replace(kept);
}

int CookieStore::Delete(const std::string& url, const std::string& name) {
  const Json all = AllCookies();
  const EngineCookies::UrlMatcher matcher(url);
  Json kept = Json::array();
  int deleted = 0;
  for (const Json& cookie : all) {
    const bool match =
        (url.empty() || matcher.Carries(cookie, true)) && (name.empty() || cookie.value("name", std::string()) == name);
    if (match)
      ++deleted;
    else
      kept.push_back(cookie);
  }
  if (deleted > 0)
    Replace(kept);
  return deleted;
}

void CookieStore::Replace(const Json& kept) {
  engine::EngineHost* host = engine::EngineHost::Current();
  const std::string context = ContextId();
  if (!host || context.empty())
    return;
  Send(host, "Storage.clearCookies", Json{{"browserContextId", context}});
  Json params = Json::array();
  for (const Json& cookie : kept) {
    params.push_back(EngineCookies::FromStored(EngineCookies::ToStored(cookie)));
  }
  if (!params.empty())
    Send(host, "Storage.setCookies", Json{{"cookies", params}, {"browserContextId", context}});
  Save(true);
}

void CookieStore::Save(bool wait) {
  SaveJob job;
  if (!PrepareSave(&job))
    return;
  const Json params{{"browserContextId", job.context}};
  if (wait) {
    FinishSave(job, Send(job.host, "Storage.getCookies", params));
    return;
  }
  SaveThen(nullptr);
}

void CookieStore::SaveThen(std::function<void()> saved) {
  SaveJob job;
  if (!PrepareSave(&job)) {
    if (saved)
      saved();
    return;
  }
  // The reply comes on the connection's thread, which hands the writing on at once.
  job.host->connection().Send("Storage.getCookies", Json{{"browserContextId", job.context}}, std::string(),
                              [job, saved](const Json& reply) {
                                FileJobs().Post([job, saved, reply] {
                                  FinishSave(job, reply);
                                  if (saved)
                                    saved();
                                });
                              });
}

bool CookieStore::PrepareSave(SaveJob* job) const {
  engine::EngineHost* host = engine::EngineHost::Current();
  engine::EngineHost* context_host = nullptr;
  std::string context;
  // Not before the file's cookies are in the engine: an empty list would be written over them.
  if (!host || !context_->Ready(&context_host, &context) || context_host != host)
    return false;  // the engine never held these cookies: the file is as it was
  std::lock_guard<std::mutex> lock(mutex_);
  if (path_.empty())
    return false;
  job->host = host;
  job->context = context;
  job->folder = path_;
  job->keep_session = persist_session_cookies_;
  job->writer = writer_;
  job->ticket = writer_->Ticket();
  return true;
}

void CookieStore::FinishSave(const SaveJob& job, const Json& reply) {
  if (engine::ReplyError(reply).empty())
    job.writer->Write(job.ticket, job.folder, job.keep_session,
                      reply.value("/result/cookies"_json_pointer, Json::array()));
}

void CookieStore::SaveAll() {
  // Gathered under the lock, waited for outside it: a store going meanwhile
  // must not wait for these saves.
  std::vector<SaveJob> jobs;
  {
    std::lock_guard<std::mutex> lock(StoresMutex());
    for (CookieStore* store : Stores()) {
      SaveJob job;
      if (store->PrepareSave(&job))
        jobs.push_back(job);
    }
  }
  for (const SaveJob& job : jobs)
    FinishSave(job, Send(job.host, "Storage.getCookies", Json{{"browserContextId", job.context}}));
}

}  // namespace cef_standin
