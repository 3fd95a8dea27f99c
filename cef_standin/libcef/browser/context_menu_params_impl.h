// What was clicked for a context menu. The stand-in's page has no links,
// images, selections or editable fields, so every menu a click opens is a
// page menu; the test interface may ask for other type flags.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_CONTEXT_MENU_PARAMS_IMPL_H_
#define CEF_STANDIN_LIBCEF_BROWSER_CONTEXT_MENU_PARAMS_IMPL_H_
#pragma once

#include <string>
#include <vector>

#include "include/cef_context_menu_handler.h"
#include "libcef/browser/browser_objects.h"

namespace cef_standin {

class ContextMenuParamsImpl : public CefContextMenuParams {
 public:
  ContextMenuParamsImpl(int x, int y, const std::wstring& page_url, TypeFlags type_flags = CM_TYPEFLAG_PAGE)
      : x_(x), y_(y), page_url_(page_url), type_flags_(type_flags) {}

  int GetXCoord() override { return x_; }
  int GetYCoord() override { return y_; }
  TypeFlags GetTypeFlags() override { return type_flags_; }
  CefString GetLinkUrl() override { return CefString(); }
  CefString GetUnfilteredLinkUrl() override { return CefString(); }
  CefString GetSourceUrl() override { return CefString(); }
  bool HasImageContents() override { return false; }
  CefString GetPageUrl() override { return page_url_; }
  CefString GetFrameUrl() override { return page_url_; }
  CefString GetFrameCharset() override { return L"UTF-8"; }
  MediaType GetMediaType() override { return CM_MEDIATYPE_NONE; }
  MediaStateFlags GetMediaStateFlags() override { return CM_MEDIAFLAG_NONE; }
  CefString GetSelectionText() override { return CefString(); }
  CefString GetMisspelledWord() override { return CefString(); }
  bool GetDictionarySuggestions(std::vector<CefString>& suggestions) override {
    suggestions.clear();
    return false;
  }
  bool IsEditable() override { return false; }
  bool IsSpellCheckEnabled() override { return false; }
  EditStateFlags GetEditStateFlags() override { return CM_EDITFLAG_NONE; }

 private:
  const int x_;
  const int y_;
  const std::wstring page_url_;
  const TypeFlags type_flags_;
  BrowserObjectCounter<BrowserObjectKind::kCallback> counter_;

  IMPLEMENT_REFCOUNTING(ContextMenuParamsImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_CONTEXT_MENU_PARAMS_IMPL_H_
