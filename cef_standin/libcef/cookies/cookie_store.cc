#include "libcef/cookies/cookie_store.h"

#include <atomic>
#include <set>

#include "include/base/cef_logging.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/cookies/cookie_file.h"
#include "libcef/engine/engine_cookies.h"
#include "libcef/engine/engine_host.h"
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

CookieStore::CookieStore(const std::wstring& path, bool persist_session_cookies)
    : path_(path), persist_session_cookies_(persist_session_cookies), writer_(std::make_shared<FileWriter>()) {
  std::lock_guard<std::mutex> lock(StoresMutex());
  Stores().insert(this);
}

CookieStore::~CookieStore() {
  {
    std::lock_guard<std::mutex> lock(StoresMutex());
    Stores().erase(this);
  }
  // The engine's context goes with its store (what it held was written as it changed). Not
  // waited for: the last reference may go on any thread, the connection's too.
  engine::EngineHost* host = engine::EngineHost::Current();
  if (host && host == host_ && !context_.empty())
    host->connection().Send("Target.disposeBrowserContext", Json{{"browserContextId", context_}});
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

std::string CookieStore::ContextId() {
  engine::EngineHost* host = engine::EngineHost::Current();
  if (!host)
    return std::string();
  std::lock_guard<std::mutex> lock(mutex_);
  return ContextLocked(host);
}

std::string CookieStore::ContextLocked(engine::EngineHost* host) {
  if (host_ == host && !context_.empty())
    return context_;
  const Json reply = Send(host, "Target.createBrowserContext", Json{{"disposeOnDetach", true}});
  const std::string context = reply.value("/result/browserContextId"_json_pointer, std::string());
  if (context.empty()) {
    LOG(ERROR) << "The engine gave no browser context for cookies: " << engine::ReplyError(reply);
    return std::string();
  }
  host_ = host;
  context_ = context;
  LoadFileInto(host, context);
  return context_;
}

void CookieStore::LoadFileInto(engine::EngineHost* host, const std::string& context) {
  if (path_.empty())
    return;
  net::CookieFile file(path_);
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
  if (params.empty())
    return;
  const Json reply = Send(host, "Storage.setCookies", Json{{"cookies", params}, {"browserContextId", context}});
  if (!engine::ReplyError(reply).empty())
    LOG(WARNING) << "The engine refused cookies of " << ToUtf8(file.path()) << ": " << engine::ReplyError(reply);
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
  std::lock_guard<std::mutex> lock(mutex_);
  if (!host || path_.empty() || host_ != host || context_.empty())
    return false;  // the engine never held these cookies: the file is as it was
  job->host = host;
  job->context = context_;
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
