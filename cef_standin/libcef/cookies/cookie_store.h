// The cookies of one cookie manager, kept by the engine: a browser context
// of the engine's of their own (made when first needed, for each engine
// the runtime runs, and disposed of with the store), which every page of a
// request context using the manager opens in. A manager with a folder keeps its cookies in
// "<folder>\Cookies" across runs: loaded into the engine when the context
// starts (read on the pool), written (a temporary file moved into place) after every change
// the runtime makes and each page load, and when the runtime shuts down.
//
// Thread-safe. Pages ask for the context without waiting (WhenContextReady): the UI thread
// never waits for the engine here. The cookie manager's calls (ContextId, SetCookie, Visit,
// Delete, Save(true)) wait for its answers: the IO thread's, never the UI thread's, and never
// on the engine connection's thread.
#ifndef CEF_STANDIN_LIBCEF_COOKIES_COOKIE_STORE_H_
#define CEF_STANDIN_LIBCEF_COOKIES_COOKIE_STORE_H_
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "include/base/cef_ref_counted.h"
#include "include/internal/cef_types_wrappers.h"
#include "libcef/common/live_objects.h"
#include "libcef/engine/json.h"

namespace cef_standin {

namespace engine {
class EngineHost;
}

class CookieStore : public base::RefCountedThreadSafe<CookieStore> {
 public:
  // |path| is absolute or empty (memory only).
  CookieStore(const std::wstring& path, bool persist_session_cookies);

  std::wstring path() const;
  bool persist_session_cookies() const;
  void SetPath(const std::wstring& path, bool persist_session_cookies);

  // Schemes that keep cookies besides http and https.
  void SetSupportedSchemes(const std::vector<std::string>& schemes);
  std::vector<std::string> supported_schemes() const;

  using ContextReady = std::function<void(const std::string& context)>;
  // Calls |ready| with the engine's browser context of these cookies once it exists and holds
  // the folder's cookies: at once when it does, else on the connection's thread or the pool.
  // Empty without an engine, or when the engine gave none.
  void WhenContextReady(ContextReady ready);
  // The same, waited for (bounded); never on the UI thread.
  std::string ContextId();
  // The context when it is ready, else empty; never waits.
  std::string ReadyContextId() const;

  // False when |url| is not a URL whose scheme keeps cookies or the engine
  // refused the cookie.
  bool SetCookie(const std::string& url, const CefCookie& cookie);

  // Calls |visit| with each cookie (of |url| when not empty); deletes those
  // for which it sets the flag, stops when it returns false.
  typedef std::function<bool(const CefCookie&, int count, int total, bool& delete_cookie)> Visitor;
  void Visit(const std::string& url, bool include_http_only, const Visitor& visit);

  // Deletes the cookies of |url| (all with an empty url) named |name| (all
  // with an empty name); returns how many.
  int Delete(const std::string& url, const std::string& name);

  // Writes the folder's file from what the engine holds now; |wait|: before returning.
  void Save(bool wait);
  // Writes it without waiting; |saved| (may be null) runs on a pool thread once it is written,
  // or failed, or at once when there is nothing to write.
  void SaveThen(std::function<void()> saved);
  // Every store with a folder writes its file (CefShutdown, before the engine goes).
  static void SaveAll();

 private:
  friend class base::RefCountedThreadSafe<CookieStore>;
  class FileWriter;
  class EngineContext;
  // What one save needs, copied from the store: a save finishing on the
  // connection's thread never holds the store (its last release there
  // would wait for SaveAll, which waits for that thread).
  struct SaveJob {
    engine::EngineHost* host = nullptr;
    std::string context;
    std::wstring folder;
    bool keep_session = false;
    std::shared_ptr<FileWriter> writer;
    uint64_t ticket = 0;  // a save asked later writes over this one, never the other way
  };

  ~CookieStore();

  // False when there is nothing to save (no folder, or the engine never held these cookies).
  bool PrepareSave(SaveJob* job) const;
  static void FinishSave(const SaveJob& job, const engine::Json& reply);

  // Reads |folder|'s file (on the pool) into |context|, then calls |done| (on the connection's
  // thread or the pool).
  static void LoadFileInto(engine::EngineHost* host,
                           const std::string& context,
                           const std::wstring& folder,
                           std::function<void()> done);
  engine::Json AllCookies();
  // Leaves only |kept| in the engine.
  void Replace(const engine::Json& kept);
  bool SchemeKeepsCookies(const std::string& scheme) const;

  mutable std::mutex mutex_;
  std::wstring path_;
  bool persist_session_cookies_;
  std::vector<std::string> supported_schemes_;
  // Shared with the replies that make it, which may outlive the store.
  const std::shared_ptr<EngineContext> context_;
  const std::shared_ptr<FileWriter> writer_;
  LiveObjectCounter<ObjectKind::kCookieStore> counter_;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_COOKIES_COOKIE_STORE_H_
