// CefRequest of the runtime: what a navigation asks for, as the request
// handler sees it. Read-only once handed to a handler for information only.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_REQUEST_IMPL_H_
#define CEF_STANDIN_LIBCEF_BROWSER_REQUEST_IMPL_H_
#pragma once

#include <mutex>

#include "include/cef_request.h"
#include "libcef/browser/browser_objects.h"

namespace cef_standin {

// Stores a request that the runtime fills in and a client's handler reads or changes. A new one is
// a writable GET for the main frame with an empty URL, no post data and identifier 0. The runtime
// sets the URL and other client-visible fields before calling SetReadOnly(true), because from then
// on those setters are ignored.
class RequestImpl : public CefRequest {
 public:
  RequestImpl() = default;

  // These four are not part of CefRequest, so a client holding the interface cannot lift the
  // read-only state or change the type or identifier.
  void SetReadOnly(bool read_only);
  void SetResourceType(ResourceType type);
  void SetTransitionType(TransitionType type);
  void SetIdentifier(uint64 identifier);

  bool IsReadOnly() override;
  CefString GetURL() override;
  void SetURL(const CefString& url) override;
  CefString GetMethod() override;
  void SetMethod(const CefString& method) override;
  CefRefPtr<CefPostData> GetPostData() override;
  void SetPostData(CefRefPtr<CefPostData> postData) override;
  void GetHeaderMap(HeaderMap& headerMap) override;
  void SetHeaderMap(const HeaderMap& headerMap) override;
  void Set(const CefString& url,
           const CefString& method,
           CefRefPtr<CefPostData> postData,
           const HeaderMap& headerMap) override;
  int GetFlags() override;
  void SetFlags(int flags) override;
  CefString GetFirstPartyForCookies() override;
  void SetFirstPartyForCookies(const CefString& url) override;
  ResourceType GetResourceType() override;
  TransitionType GetTransitionType() override;
  uint64 GetIdentifier() override;

 private:
  // Guards the request's fields below, the read-only flag included, so that checking the flag and
  // writing a field form one step.
  std::mutex mutex_;
  bool read_only_ = false;
  std::wstring url_;
  std::wstring method_ = L"GET";
  // Null until set, meaning the request has no body.
  CefRefPtr<CefPostData> post_data_;
  HeaderMap headers_;
  int flags_ = UR_FLAG_NONE;
  std::wstring first_party_;
  ResourceType resource_type_ = RT_MAIN_FRAME;
  TransitionType transition_type_ = TT_EXPLICIT;
  uint64 identifier_ = 0;
  BrowserObjectCounter<BrowserObjectKind::kRequest> counter_;

  IMPLEMENT_REFCOUNTING(RequestImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_REQUEST_IMPL_H_
