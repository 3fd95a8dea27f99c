// What was clicked for a context menu, as the page reported it: the page
// and frame, a link, an image, a selection, an editable field.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_MENUS_CONTEXT_MENU_PARAMS_IMPL_H_
#define CEF_STANDIN_LIBCEF_BROWSER_MENUS_CONTEXT_MENU_PARAMS_IMPL_H_
#pragma once

#include <string>
#include <vector>

#include "include/cef_context_menu_handler.h"
#include "libcef/browser/browser_objects.h"

namespace cef_standin {

struct ContextMenuContent {
  int x = 0;  // in the browser window
  int y = 0;
  std::wstring page_url;
  std::wstring frame_url;
  bool in_sub_frame = false;
  std::wstring link_url;
  std::wstring image_url;
  std::wstring selection;
  bool editable = false;
  int edit_flags = CM_EDITFLAG_NONE;
};

class ContextMenuParamsImpl : public CefContextMenuParams {
 public:
  explicit ContextMenuParamsImpl(const ContextMenuContent& content);
  // A menu of the given kind with nothing more known (the test interface's prepared menus).
  ContextMenuParamsImpl(const std::wstring& page_url, TypeFlags type_flags);

  int GetXCoord() override { return content_.x; }
  int GetYCoord() override { return content_.y; }
  TypeFlags GetTypeFlags() override;
  CefString GetLinkUrl() override { return content_.link_url; }
  CefString GetUnfilteredLinkUrl() override { return content_.link_url; }
  CefString GetSourceUrl() override { return content_.image_url; }
  bool HasImageContents() override { return !content_.image_url.empty(); }
  CefString GetPageUrl() override { return content_.page_url; }
  CefString GetFrameUrl() override { return content_.frame_url; }
  CefString GetFrameCharset() override { return L"UTF-8"; }
  MediaType GetMediaType() override { return content_.image_url.empty() ? CM_MEDIATYPE_NONE : CM_MEDIATYPE_IMAGE; }
  MediaStateFlags GetMediaStateFlags() override { return CM_MEDIAFLAG_NONE; }
  CefString GetSelectionText() override { return content_.selection; }
  CefString GetMisspelledWord() override { return CefString(); }
  bool GetDictionarySuggestions(std::vector<CefString>& suggestions) override {
    suggestions.clear();
    return false;
  }
  bool IsEditable() override { return content_.editable; }
  bool IsSpellCheckEnabled() override { return false; }
  EditStateFlags GetEditStateFlags() override { return static_cast<EditStateFlags>(content_.edit_flags); }

 private:
  const ContextMenuContent content_;
  const int forced_type_flags_;  // the test interface's, or -1
  BrowserObjectCounter<BrowserObjectKind::kCallback> counter_;

  IMPLEMENT_REFCOUNTING(ContextMenuParamsImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_MENUS_CONTEXT_MENU_PARAMS_IMPL_H_
