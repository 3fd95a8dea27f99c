/*
 * Carries the public cookie calls over to a CookieStore. Reading, changing and flushing cookies is
 * posted to the IO thread, since the store waits there for the engine's replies; the schemes and
 * the storage path are set at once on the caller's thread, and only their callback is posted. For
 * posted work the returned bool tells whether it was queued, and the outcome goes to the callback
 * or visitor.
 */
#include "libcef/cookies/cookie_manager_impl.h"

#include <windows.h>

#include "libcef/common/utf_conversion.h"
#include "libcef/net/url.h"
#include "libcef/process/runtime_observer.h"
#include "libcef/threads/task_queue.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {

namespace {

bool PostToIo(std::function<void()> work) {
  return ThreadRegistry::Get().Post(TID_IO, new FunctionTask(std::move(work)), 0);
}

// The URL as the store reads it (canonical, UTF-8); false when it is not an absolute URL.
bool CanonicalUrl(const CefString& url, std::string* canonical) {
  const net::Url parsed = net::Url::Parse(url.ToWString());
  if (!parsed.is_valid())
    return false;
  *canonical = ToUtf8(parsed.CanonicalWithFragment());
  return true;
}

}  // namespace

std::wstring CookieManagerImpl::ResolvePath(const std::wstring& path) {
  if (path.empty())
    return path;
  wchar_t buffer[MAX_PATH * 4];
  DWORD length =
      GetFullPathNameW(path.c_str(), static_cast<DWORD>(sizeof(buffer) / sizeof(buffer[0])), buffer, nullptr);
  // On success the length excludes the terminator; when the buffer is too small it is the size
  // needed, hence the >=. In both failing cases the path is used as it was given.
  if (length == 0 || length >= sizeof(buffer) / sizeof(buffer[0]))
    return path;
  return std::wstring(buffer, length);
}

void CookieManagerImpl::CompleteOnIo(CefRefPtr<CefCompletionCallback> callback) {
  if (callback)
    PostToIo([callback]() { callback->OnComplete(); });
}

void CookieManagerImpl::SetSupportedSchemes(const std::vector<CefString>& schemes,
                                            CefRefPtr<CefCompletionCallback> callback) {
  std::vector<std::string> names;
  for (const CefString& scheme : schemes)
    names.push_back(scheme.ToString());
  // Replaces the earlier list rather than adding to it, and is in force before the callback is
  // queued.
  store_->SetSupportedSchemes(names);
  if (RuntimeObserver* observer = RuntimeObserver::Get())
    observer->OnSupportedSchemes(names);
  CompleteOnIo(callback);
}

bool CookieManagerImpl::Visit(const std::string& url, bool include_http_only, CefRefPtr<CefCookieVisitor> visitor) {
  if (!visitor)
    return false;
  // The task holds its own references to store and visitor, so it can still run after this manager
  // is released. |delete_cookie| is passed on by reference, which is how the visitor's choice
  // reaches the store.
  scoped_refptr<CookieStore> store = store_;
  return PostToIo([store, url, include_http_only, visitor]() {
    store->Visit(url, include_http_only, [visitor](const CefCookie& cookie, int count, int total, bool& delete_cookie) {
      return visitor->Visit(cookie, count, total, delete_cookie);
    });
  });
}

bool CookieManagerImpl::VisitAllCookies(CefRefPtr<CefCookieVisitor> visitor) {
  return Visit(std::string(), true, visitor);
}

bool CookieManagerImpl::VisitUrlCookies(const CefString& url,
                                        bool includeHttpOnly,
                                        CefRefPtr<CefCookieVisitor> visitor) {
  std::string spec;
  if (!CanonicalUrl(url, &spec))
    return false;
  return Visit(spec, includeHttpOnly, visitor);
}

bool CookieManagerImpl::SetCookie(const CefString& url,
                                  const CefCookie& cookie,
                                  CefRefPtr<CefSetCookieCallback> callback) {
  std::string spec;
  if (!CanonicalUrl(url, &spec))
    return false;
  scoped_refptr<CookieStore> store = store_;
  // The task runs after this call may have returned, when the caller's struct can be gone.
  CefCookie copy(cookie);
  return PostToIo([store, spec, copy, callback]() {
    bool success = store->SetCookie(spec, copy);
    if (callback)
      callback->OnComplete(success);
  });
}

bool CookieManagerImpl::DeleteCookies(const CefString& url,
                                      const CefString& cookie_name,
                                      CefRefPtr<CefDeleteCookiesCallback> callback) {
  std::string spec;
  // An empty URL leaves |spec| empty, which the store takes as all URLs. A malformed one has to be
  // refused here: it would leave |spec| empty too and delete cookies of every host.
  if (!url.empty() && !CanonicalUrl(url, &spec))
    return false;
  scoped_refptr<CookieStore> store = store_;
  std::string name = cookie_name.ToString();
  return PostToIo([store, spec, name, callback]() {
    int deleted = store->Delete(spec, name);
    if (callback)
      callback->OnComplete(deleted);
  });
}

bool CookieManagerImpl::SetStoragePath(const CefString& path,
                                       bool persist_session_cookies,
                                       CefRefPtr<CefCompletionCallback> callback) {
  // Resolved now, so a later change of the working directory does not move the store. SetPath only
  // records the folder; it neither loads nor writes a file.
  store_->SetPath(ResolvePath(path.ToWString()), persist_session_cookies);
  CompleteOnIo(callback);
  return true;
}

bool CookieManagerImpl::FlushStore(CefRefPtr<CefCompletionCallback> callback) {
  scoped_refptr<CookieStore> store = store_;
  return PostToIo([store, callback]() {
    // Waits for the engine's cookie list and writes the file before the callback runs. The
    // callback carries no result, and it also runs when there was nothing to save, as with a store
    // kept in memory only.
    store->Save(true);
    if (callback)
      callback->OnComplete();
  });
}

}  // namespace cef_standin
