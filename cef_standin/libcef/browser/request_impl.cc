/*
 * Holds one request's data behind a single mutex, which each getter and setter takes for its whole
 * body, so it can be used from several threads. The setters of the CefRequest interface check the
 * read-only flag under that lock and silently do nothing when it is set. The runtime's own
 * setters, for the flag, resource type, transition type and identifier, skip the check and so
 * still work on a read-only request.
 */
#include "libcef/browser/request_impl.h"

namespace cef_standin {

// Works in both directions: passing false makes the request writable again.
void RequestImpl::SetReadOnly(bool read_only) {
  std::lock_guard<std::mutex> lock(mutex_);
  read_only_ = read_only;
}

void RequestImpl::SetResourceType(ResourceType type) {
  std::lock_guard<std::mutex> lock(mutex_);
  resource_type_ = type;
}

void RequestImpl::SetTransitionType(TransitionType type) {
  std::lock_guard<std::mutex> lock(mutex_);
  transition_type_ = type;
}

void RequestImpl::SetIdentifier(uint64 identifier) {
  std::lock_guard<std::mutex> lock(mutex_);
  identifier_ = identifier;
}

bool RequestImpl::IsReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  return read_only_;
}

CefString RequestImpl::GetURL() {
  std::lock_guard<std::mutex> lock(mutex_);
  return url_;
}

void RequestImpl::SetURL(const CefString& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    url_ = url.ToWString();
}

CefString RequestImpl::GetMethod() {
  std::lock_guard<std::mutex> lock(mutex_);
  return method_;
}

void RequestImpl::SetMethod(const CefString& method) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    method_ = method.ToWString();
}

// Hands out a reference to the same post data object, not a copy; the lock covers the pointer, not
// the object's contents.
CefRefPtr<CefPostData> RequestImpl::GetPostData() {
  std::lock_guard<std::mutex> lock(mutex_);
  return post_data_;
}

void RequestImpl::SetPostData(CefRefPtr<CefPostData> postData) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    post_data_ = postData;
}

// Replaces whatever the caller's map held with a copy, so later changes to that map do not reach
// the request.
void RequestImpl::GetHeaderMap(HeaderMap& headerMap) {
  std::lock_guard<std::mutex> lock(mutex_);
  headerMap = headers_;
}

void RequestImpl::SetHeaderMap(const HeaderMap& headerMap) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    headers_ = headerMap;
}

void RequestImpl::Set(const CefString& url,
                      const CefString& method,
                      CefRefPtr<CefPostData> postData,
                      const HeaderMap& headerMap) {
  // One lock covers all four fields, so no reader sees a new URL with an old method. The fields
  // are written directly because SetURL and the others would lock the same non-recursive mutex
  // again. Flags and the first party for cookies stay as they were.
  std::lock_guard<std::mutex> lock(mutex_);
  if (read_only_)
    return;
  url_ = url.ToWString();
  method_ = method.ToWString();
  post_data_ = postData;
  headers_ = headerMap;
}

int RequestImpl::GetFlags() {
  std::lock_guard<std::mutex> lock(mutex_);
  return flags_;
}

void RequestImpl::SetFlags(int flags) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    flags_ = flags;
}

CefString RequestImpl::GetFirstPartyForCookies() {
  std::lock_guard<std::mutex> lock(mutex_);
  return first_party_;
}

void RequestImpl::SetFirstPartyForCookies(const CefString& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    first_party_ = url.ToWString();
}

CefRequest::ResourceType RequestImpl::GetResourceType() {
  std::lock_guard<std::mutex> lock(mutex_);
  return resource_type_;
}

CefRequest::TransitionType RequestImpl::GetTransitionType() {
  std::lock_guard<std::mutex> lock(mutex_);
  return transition_type_;
}

uint64 RequestImpl::GetIdentifier() {
  std::lock_guard<std::mutex> lock(mutex_);
  return identifier_;
}

}  // namespace cef_standin
