/*
 * Holds cookies in memory under a mutex, saves them through a CookieFile if the store has a
 * folder, and picks those that apply to a URL. Open hands out one shared store per folder, found
 * in a registry of weak pointers; an empty folder gives an unregistered store in memory. Setting
 * or deleting cookies changes the list and saves it under one lock. Methods ending in Locked need
 * mutex_ held by the caller. The destructor takes the registry mutex, so the last reference to a
 * store with a folder must not be dropped while holding it.
 */
#include "libcef/net/cookie_store.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <map>

#include "libcef/net/http_date.h"
#include "libcef/net/set_cookie_parser.h"
#include "libcef/utf_conversion.h"

namespace cef_standin {
namespace net {

namespace {

// Open stores by lower-cased folder, so two managers of one folder share.
std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::wstring, std::weak_ptr<CookieStore> >& Registry() {
  // Never deleted, so the map is still there for a store destroyed during process exit. Callers
  // hold RegistryMutex().
  static auto* registry = new std::map<std::wstring, std::weak_ptr<CookieStore> >();
  return *registry;
}

// Makes spellings of one folder equal: "C:/Data/Cookies/" becomes "c:\data\cookies". Stopping at 3
// characters keeps the backslash of a root such as "c:\".
std::wstring FolderKey(const std::wstring& folder) {
  std::wstring key = folder;
  for (wchar_t& c : key)
    c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towlower(c));
  while (key.size() > 3 && key.back() == L'\\')
    key.pop_back();
  return key;
}

// Longer paths come first, so a cookie for "/docs" precedes one for "/"; among equal lengths the
// older cookie wins.
bool CookieOrder(const Cookie& a, const Cookie& b) {
  if (a.path.size() != b.path.size())
    return a.path.size() > b.path.size();
  return a.creation < b.creation;
}

}  // namespace

std::wstring CookieStore::ResolveFolder(const std::wstring& folder) {
  if (folder.empty())
    return folder;
  // This first call returns the size with the closing zero, the second the length without it, so
  // the resize below trims the spare character: 5, then 4 for "C:\a".
  const DWORD needed = GetFullPathNameW(folder.c_str(), 0, nullptr, nullptr);
  if (needed == 0)
    return folder;
  std::wstring full(needed, L'\0');
  const DWORD written = GetFullPathNameW(folder.c_str(), needed, &full[0], nullptr);
  full.resize(written);
  while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/'))
    full.pop_back();
  return full;
}

std::shared_ptr<CookieStore> CookieStore::Open(const std::wstring& folder, bool persist_session_cookies) {
  const std::wstring resolved = ResolveFolder(folder);
  if (resolved.empty())
    return CreateInMemory();
  // Held from lookup to registration, so that two threads opening the same folder cannot each make
  // a store.
  std::lock_guard<std::mutex> lock(RegistryMutex());
  std::weak_ptr<CookieStore>& slot = Registry()[FolderKey(resolved)];
  std::shared_ptr<CookieStore> store = slot.lock();
  // Reached for a new folder or one whose last store has gone. Otherwise the existing store is
  // returned, and it keeps the |persist_session_cookies| of its first opener.
  if (!store) {
    store.reset(new CookieStore(resolved, persist_session_cookies));
    store->LoadFromFile();
    slot = store;
  }
  return store;
}

std::shared_ptr<CookieStore> CookieStore::CreateInMemory() {
  return std::shared_ptr<CookieStore>(new CookieStore(std::wstring(), false));
}

CookieStore::CookieStore(const std::wstring& folder, bool persist_session_cookies)
    : folder_(folder), persist_session_cookies_(persist_session_cookies) {
  if (!folder_.empty())
    file_.reset(new CookieFile(folder_));
}

CookieStore::~CookieStore() {
  if (folder_.empty())
    return;
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto it = Registry().find(FolderKey(folder_));
  // Between the last release and this lock, Open may have put a new store under the same key. Only
  // an expired entry is erased, so that store stays registered.
  if (it != Registry().end() && it->second.expired())
    Registry().erase(it);
}

void CookieStore::LoadFromFile() {
  std::vector<Cookie> loaded;
  if (!file_ || !file_->Load(&loaded))
    return;  // missing or damaged: start empty, the next change rewrites it
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Cookie& cookie : loaded) {
    // Session cookies found in the file are dropped unless this store was opened to keep them.
    if (cookie.persistent || persist_session_cookies_)
      cookies_.push_back(cookie);
  }
  RemoveExpiredLocked(HttpDate::Now());
}

void CookieStore::RemoveExpiredLocked(int64_t now) {
  cookies_.erase(std::remove_if(cookies_.begin(), cookies_.end(),
                                [now](const Cookie& c) { return c.IsExpiredAt(now); }),
                 cookies_.end());
}

void CookieStore::InsertLocked(const Cookie& cookie, int64_t now) {
  auto same = std::find_if(cookies_.begin(), cookies_.end(),
                           [&cookie](const Cookie& c) { return c.SameIdentity(cookie); });
  Cookie stored = cookie;
  if (same != cookies_.end()) {
    stored.creation = same->creation;  // a replaced cookie keeps its place in the order
    cookies_.erase(same);
  }
  // An expired cookie is how a server deletes one: the old entry is already gone and the new one
  // is not stored.
  if (!stored.IsExpiredAt(now))
    cookies_.push_back(stored);
}

bool CookieStore::SaveLocked() {
  // A store without a file has nothing to write and counts as saved, so Flush succeeds on it.
  if (!file_)
    return true;
  std::vector<Cookie> kept;
  for (const Cookie& cookie : cookies_) {
    if (cookie.persistent || persist_session_cookies_)
      kept.push_back(cookie);
  }
  return file_->Save(kept);
}

bool CookieStore::SetFromHeader(const Url& url, const std::string& set_cookie_header) {
  const int64_t now = HttpDate::Now();
  Cookie cookie;
  if (!SetCookieParser::Parse(set_cookie_header, url, now, &cookie))
    return false;
  if (cookie.secure && url.scheme() != L"https")
    return false;  // only a secure page may set a secure cookie
  std::lock_guard<std::mutex> lock(mutex_);
  InsertLocked(cookie, now);
  // The save result is not returned: true means that the cookie was accepted, not that it reached
  // the disk.
  SaveLocked();
  return true;
}

bool CookieStore::SetCookie(const Cookie& cookie) {
  if (cookie.domain.empty() || cookie.path.empty() || cookie.path[0] != '/' ||
      (cookie.name.empty() && cookie.value.empty()))
    return false;
  const int64_t now = HttpDate::Now();
  Cookie stored = cookie;
  // A creation time of 0 means unset. InsertLocked still puts the older time in when the cookie
  // replaces another.
  if (stored.creation == 0)
    stored.creation = now;
  std::lock_guard<std::mutex> lock(mutex_);
  InsertLocked(stored, now);
  SaveLocked();
  return true;
}

std::vector<Cookie> CookieStore::CookiesFor(const Url& url, bool include_httponly) {
  std::vector<Cookie> matching;
  if (!url.is_valid() || !url.is_hierarchical())
    return matching;
  const std::string host = ToUtf8(url.host());
  const std::string path = ToUtf8(url.path());
  const bool secure_url = url.scheme() == L"https" || url.scheme() == L"wss";
  const int64_t now = HttpDate::Now();
  std::lock_guard<std::mutex> lock(mutex_);
  RemoveExpiredLocked(now);
  for (Cookie& cookie : cookies_) {
    if (!SetCookieParser::DomainMatches(cookie, host) || !SetCookieParser::PathMatches(cookie.path, path))
      continue;
    if ((cookie.secure && !secure_url) || (cookie.httponly && !include_httponly))
      continue;
    // Set on the stored cookie before the copy is taken, so both carry it. Nothing is saved here;
    // the new time reaches the file with the next save.
    cookie.last_access = now;
    matching.push_back(cookie);
  }
  std::stable_sort(matching.begin(), matching.end(), CookieOrder);
  return matching;
}

std::string CookieStore::CookieHeaderFor(const Url& url) {
  std::string header;
  // HttpOnly cookies are included, since the header goes to the server and not to a script.
  for (const Cookie& cookie : CookiesFor(url, true)) {
    if (!header.empty())
      header += "; ";
    // A cookie without a name is sent as its bare value, with no equals sign.
    header += cookie.name.empty() ? cookie.value : cookie.name + "=" + cookie.value;
  }
  return header;
}

std::vector<Cookie> CookieStore::AllCookies() {
  std::lock_guard<std::mutex> lock(mutex_);
  RemoveExpiredLocked(HttpDate::Now());
  return cookies_;
}

// |match| runs with mutex_ held, so it must not call back into this store. The file is rewritten
// only if something was deleted.
int CookieStore::DeleteMatching(const std::function<bool(const Cookie&)>& match) {
  std::lock_guard<std::mutex> lock(mutex_);
  const size_t before = cookies_.size();
  cookies_.erase(std::remove_if(cookies_.begin(), cookies_.end(), match), cookies_.end());
  const int deleted = static_cast<int>(before - cookies_.size());
  if (deleted > 0)
    SaveLocked();
  return deleted;
}

bool CookieStore::Flush() {
  std::lock_guard<std::mutex> lock(mutex_);
  return SaveLocked();
}

}  // namespace net
}  // namespace cef_standin
