// The cookies of one storage location. Kept in memory for now; |path| is
// where a persistent store will keep them.
#ifndef CEF_STANDIN_LIBCEF_COOKIE_STORE_H_
#define CEF_STANDIN_LIBCEF_COOKIE_STORE_H_
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "include/base/cef_ref_counted.h"
#include "include/internal/cef_types_wrappers.h"
#include "libcef/live_objects.h"

namespace cef_standin {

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

  // False when |url| is not a URL whose scheme keeps cookies or the cookie
  // does not belong to its host.
  bool SetCookie(const std::string& url, const CefCookie& cookie);

  // Calls |visit| with each cookie (of |url| when not empty); deletes those
  // for which it sets the flag, stops when it returns false.
  typedef std::function<bool(const CefCookie&, int count, int total, bool& delete_cookie)> Visitor;
  void Visit(const std::string& url, bool include_http_only, const Visitor& visit);

  // Deletes the cookies of |url| (all with an empty url) named |name| (all
  // with an empty name); returns how many.
  int Delete(const std::string& url, const std::string& name);

 private:
  friend class base::RefCountedThreadSafe<CookieStore>;
  ~CookieStore() = default;

  bool Matches(const CefCookie& cookie, const std::string& url, bool include_http_only) const;
  bool SchemeKeepsCookies(const std::string& scheme) const;

  mutable std::mutex mutex_;
  std::wstring path_;
  bool persist_session_cookies_;
  std::vector<std::string> supported_schemes_;
  std::vector<CefCookie> cookies_;
  LiveObjectCounter<ObjectKind::kCookieStore> counter_;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_COOKIE_STORE_H_
