/*
 * Keeps cookies in a list in memory and works out which of them belong to a URL. SetCookie checks
 * a cookie and fills in its domain and path before listing it; Visit and Delete pick from the list
 * through Matches, which applies the http-only, secure, domain and path rules. One mutex guards
 * the list, the path and the settings. Name, domain and path together identify a cookie, so the
 * list holds at most one for each such triple.
 */
#include "libcef/cookie_store.h"

#include "libcef/url_parser.h"
#include "libcef/utf_conversion.h"

namespace cef_standin {

namespace {

std::string Narrow(const cef_string_t& text) {
  return CefString(&text).ToString();
}

// "example.com" or ".example.com" covers example.com and its sub-domains.
bool DomainMatches(const std::string& host, std::string domain) {
  if (!domain.empty() && domain[0] == '.')
    domain.erase(0, 1);
  if (host == domain)
    return true;
  return host.size() > domain.size() &&
         host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
         host[host.size() - domain.size() - 1] == '.';
}

bool PathMatches(const std::string& request_path, const std::string& cookie_path) {
  if (cookie_path.empty() || cookie_path == "/")
    return true;
  if (request_path.compare(0, cookie_path.size(), cookie_path) != 0)
    return false;
  // A shared prefix must end at a segment border: /docs covers /docs and /docs/a, but not
  // /docsets, whose character at index 5 is 'e'. The size test comes first so that the index stays
  // inside the string.
  return request_path.size() == cookie_path.size() || cookie_path.back() == '/' ||
         request_path[cookie_path.size()] == '/';
}

}  // namespace

CookieStore::CookieStore(const std::wstring& path, bool persist_session_cookies)
    : path_(path), persist_session_cookies_(persist_session_cookies) {}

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

// Takes no lock itself: SetCookie calls it with mutex_ held, and locking a std::mutex twice on one
// thread is undefined.
bool CookieStore::SchemeKeepsCookies(const std::string& scheme) const {
  if (scheme == "http" || scheme == "https")
    return true;
  for (const std::string& supported : supported_schemes_) {
    if (supported == scheme)
      return true;
  }
  return false;
}

bool CookieStore::SetCookie(const std::string& url, const CefCookie& cookie) {
  ParsedUrl parsed;
  if (!ParseUrl(url, &parsed) || parsed.host.empty() || Narrow(cookie.name).empty())
    return false;
  CefCookie stored(cookie);
  if (Narrow(stored.domain).empty())
    CefString(&stored.domain) = parsed.host;
  else if (!DomainMatches(parsed.host, Narrow(stored.domain)))
    return false;
  if (Narrow(stored.path).empty())
    CefString(&stored.path) = "/";
  std::lock_guard<std::mutex> lock(mutex_);
  if (!SchemeKeepsCookies(parsed.scheme))
    return false;
  // A cookie with the same name, domain and path is replaced, and the new one goes to the end of
  // the list. The loop must stop after erase, which invalidates the iterator.
  for (auto it = cookies_.begin(); it != cookies_.end(); ++it) {
    if (Narrow(it->name) == Narrow(stored.name) && Narrow(it->domain) == Narrow(stored.domain) &&
        Narrow(it->path) == Narrow(stored.path)) {
      cookies_.erase(it);
      break;
    }
  }
  cookies_.push_back(stored);
  return true;
}

bool CookieStore::Matches(const CefCookie& cookie, const std::string& url,
                          bool include_http_only) const {
  if (url.empty())
    return true;
  ParsedUrl parsed;
  if (!ParseUrl(url, &parsed))
    return false;
  if (!include_http_only && cookie.httponly)
    return false;
  if (cookie.secure && parsed.scheme != "https")
    return false;
  return DomainMatches(parsed.host, Narrow(cookie.domain)) &&
         PathMatches(parsed.path, Narrow(cookie.path));
}

void CookieStore::Visit(const std::string& url, bool include_http_only, const Visitor& visit) {
  // The visitor gets copies and runs without the lock, so it may call back into this store.
  // Changes made meanwhile do not alter the cookies visited or |total|.
  std::vector<CefCookie> matching;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const CefCookie& cookie : cookies_) {
      if (Matches(cookie, url, include_http_only))
        matching.push_back(cookie);
    }
  }
  int total = static_cast<int>(matching.size());
  for (int i = 0; i < total; ++i) {
    bool delete_cookie = false;
    bool go_on = visit(matching[i], i, total, delete_cookie);
    if (delete_cookie) {
      std::lock_guard<std::mutex> lock(mutex_);
      // Looked up again by identity, because the list may have changed since the copy was taken; a
      // cookie already gone is simply not found.
      for (auto it = cookies_.begin(); it != cookies_.end(); ++it) {
        if (Narrow(it->name) == Narrow(matching[i].name) &&
            Narrow(it->domain) == Narrow(matching[i].domain) &&
            Narrow(it->path) == Narrow(matching[i].path)) {
          cookies_.erase(it);
          break;
        }
      }
    }
    if (!go_on)
      break;
  }
}

int CookieStore::Delete(const std::string& url, const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  int deleted = 0;
  for (auto it = cookies_.begin(); it != cookies_.end();) {
    bool match = Matches(*it, url, true) && (name.empty() || Narrow(it->name) == name);
    if (match) {
      it = cookies_.erase(it);
      ++deleted;
    } else {
      ++it;
    }
  }
  return deleted;
}

}  // namespace cef_standin
