/*
 * Describes a web request and the body it carries. A CefRequest holds one CefPostData, which in
 * turn holds an ordered set of CefPostDataElement objects, each of them empty, a file or a run of
 * bytes. A body is built from the inside out: fill the elements, add them to the post data, then
 * attach that to the request. Each of the three classes can be read-only, so ask IsReadOnly before
 * changing one received from elsewhere.
 */
#ifndef CEF_INCLUDE_CEF_REQUEST_H_
#define CEF_INCLUDE_CEF_REQUEST_H_
#pragma once

#include <map>
#include <vector>

#include "include/cef_base.h"

// Declared ahead because CefRequest names CefPostData, and CefPostData names CefPostDataElement,
// before either is defined.
class CefPostData;
class CefPostDataElement;

// A web request: URL, method, headers, body and flags.
/*--cef(source=library)--*/
class CefRequest : public virtual CefBase {
 public:
  // A multimap because a header name may occur more than once: two Accept lines stay two entries,
  // where a plain map would keep one.
  typedef std::multimap<CefString, CefString> HeaderMap;
  typedef cef_resource_type_t ResourceType;
  typedef cef_transition_type_t TransitionType;

  static CefRefPtr<CefRequest> Create();

  virtual bool IsReadOnly() = 0;
  virtual CefString GetURL() = 0;
  virtual void SetURL(const CefString& url) = 0;
  virtual CefString GetMethod() = 0;
  virtual void SetMethod(const CefString& method) = 0;
  virtual CefRefPtr<CefPostData> GetPostData() = 0;
  virtual void SetPostData(CefRefPtr<CefPostData> postData) = 0;
  virtual void GetHeaderMap(HeaderMap& headerMap) = 0;
  virtual void SetHeaderMap(const HeaderMap& headerMap) = 0;
  virtual void Set(const CefString& url,
                   const CefString& method,
                   CefRefPtr<CefPostData> postData,
                   const HeaderMap& headerMap) = 0;
  // Bit flags of cef_urlrequest_flags_t.
  virtual int GetFlags() = 0;
  // Takes the whole mask, so to add a flag, combine it with the result of GetFlags.
  virtual void SetFlags(int flags) = 0;
  virtual CefString GetFirstPartyForCookies() = 0;
  virtual void SetFirstPartyForCookies(const CefString& url) = 0;
  virtual ResourceType GetResourceType() = 0;
  virtual TransitionType GetTransitionType() = 0;
  // Unique within the browser process; 0 for requests not yet sent.
  virtual uint64 GetIdentifier() = 0;
};

/*--cef(source=library)--*/
class CefPostData : public virtual CefBase {
 public:
  typedef std::vector<CefRefPtr<CefPostDataElement> > ElementVector;

  static CefRefPtr<CefPostData> Create();

  virtual bool IsReadOnly() = 0;
  virtual size_t GetElementCount() = 0;
  virtual void GetElements(ElementVector& elements) = 0;
  virtual bool RemoveElement(CefRefPtr<CefPostDataElement> element) = 0;
  virtual bool AddElement(CefRefPtr<CefPostDataElement> element) = 0;
  virtual void RemoveElements() = 0;
};

/*--cef(source=library)--*/
class CefPostDataElement : public virtual CefBase {
 public:
  typedef cef_postdataelement_type_t Type;

  static CefRefPtr<CefPostDataElement> Create();

  virtual bool IsReadOnly() = 0;
  virtual void SetToEmpty() = 0;
  virtual void SetToFile(const CefString& fileName) = 0;
  virtual void SetToBytes(size_t size, const void* bytes) = 0;
  // Tells which kind of content the element holds; check it before choosing between GetFile and
  // GetBytes.
  virtual Type GetType() = 0;
  virtual CefString GetFile() = 0;
  virtual size_t GetBytesCount() = 0;
  // Copies at most size bytes into the caller's buffer and returns the number copied;
  // GetBytesCount gives the size needed for all of them.
  virtual size_t GetBytes(size_t size, void* bytes) = 0;
};

#endif  // CEF_INCLUDE_CEF_REQUEST_H_
