// The cookies of one cookie manager, in memory or kept in a folder.
//
// A store with a folder writes its file on every change before the change
// is reported done, so a process killed afterwards has lost nothing it had
// received. Stores are shared by folder: opening a folder that an open
// store already uses gives that store. Thread-safe.
#ifndef CEF_STANDIN_LIBCEF_NET_COOKIE_STORE_H_
#define CEF_STANDIN_LIBCEF_NET_COOKIE_STORE_H_
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libcef/net/cookie.h"
#include "libcef/net/cookie_file.h"
#include "libcef/net/url.h"

namespace cef_standin {
namespace net {

class CookieStore {
 public:
  // Empty |folder|: in memory. A relative folder is taken from the working
  // directory. Session cookies are written only with
  // |persist_session_cookies|; otherwise they end with the store.
  static std::shared_ptr<CookieStore> Open(const std::wstring& folder, bool persist_session_cookies);
  static std::shared_ptr<CookieStore> CreateInMemory();
  // Absolute form of |folder| ("" stays "").
  static std::wstring ResolveFolder(const std::wstring& folder);

  ~CookieStore();

  // One Set-Cookie header of a response from |url|; false when it set
  // nothing (an expired cookie deletes and counts as set).
  bool SetFromHeader(const Url& url, const std::string& set_cookie_header);
  // A canonical cookie (CefCookieManager::SetCookie); false when invalid.
  bool SetCookie(const Cookie& cookie);

  // The cookies a request to |url| carries: domain, path and secure
  // matched, longest path first, then oldest first.
  std::vector<Cookie> CookiesFor(const Url& url, bool include_httponly);
  // "a=1; b=2", or empty.
  std::string CookieHeaderFor(const Url& url);
  std::vector<Cookie> AllCookies();

  // Deletes what |match| selects; returns how many went.
  int DeleteMatching(const std::function<bool(const Cookie&)>& match);

  // Writes the file now (every change does already); true for memory stores.
  bool Flush();

  const std::wstring& folder() const { return folder_; }
  bool persist_session_cookies() const { return persist_session_cookies_; }

 private:
  CookieStore(const std::wstring& folder, bool persist_session_cookies);

  void LoadFromFile();
  // With |mutex_| held.
  void RemoveExpiredLocked(int64_t now);
  void InsertLocked(const Cookie& cookie, int64_t now);
  bool SaveLocked();

  const std::wstring folder_;
  const bool persist_session_cookies_;
  std::unique_ptr<CookieFile> file_;
  std::mutex mutex_;
  std::vector<Cookie> cookies_;

  CookieStore(const CookieStore&) = delete;
  CookieStore& operator=(const CookieStore&) = delete;
};

}  // namespace net
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_NET_COOKIE_STORE_H_
