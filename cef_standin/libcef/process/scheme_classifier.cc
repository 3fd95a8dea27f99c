#include "libcef/process/scheme_classifier.h"

#include "libcef/common/utf_conversion.h"
#include "libcef/process/runtime_context.h"

namespace cef_standin {

SchemeClassifier::Kind SchemeClassifier::Classify(const net::Url& url) {
  const std::wstring& scheme = url.scheme();
  if (url.IsHttp())
    return Kind::kNetwork;
  if (scheme == L"about" || scheme == L"data")
    return Kind::kDocument;
  for (const wchar_t* own : {L"blob", L"javascript", L"file", L"chrome", L"devtools"}) {
    if (scheme == own)
      return Kind::kEngine;
  }
  const std::string name = ToUtf8(scheme);
  for (const SchemeRegistration& registered : RuntimeContext::Get().BrowserSchemes()) {
    if (registered.name == name)
      return Kind::kRegistered;
  }
  return Kind::kExternal;
}

bool SchemeClassifier::ShownForApplication(const net::Url& url) {
  const Kind kind = Classify(url);
  // devtools: the engine's bundled developer tools front end, which the runtime itself opens in
  // a tools browser, as the real runtime's own scheme.
  return kind == Kind::kNetwork || kind == Kind::kDocument || kind == Kind::kRegistered || url.scheme() == L"devtools";
}

bool SchemeClassifier::ShownForPage(const net::Url& url) {
  if (!url.is_valid())
    return true;
  const Kind kind = Classify(url);
  return kind != Kind::kExternal && kind != Kind::kRegistered;
}

}  // namespace cef_standin
