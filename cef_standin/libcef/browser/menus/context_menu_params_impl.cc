/*
 * Answers CEF's questions about a click from a fixed copy of its content; the type flags are
 * worked out from that content unless the constructor was given them.
 */
#include "libcef/browser/menus/context_menu_params_impl.h"

namespace cef_standin {

namespace {

ContextMenuContent PageOnly(const std::wstring& page_url) {
  ContextMenuContent content;
  content.page_url = content.frame_url = page_url;
  return content;
}

}  // namespace

ContextMenuParamsImpl::ContextMenuParamsImpl(const ContextMenuContent& content)
    : content_(content), forced_type_flags_(-1) {}

ContextMenuParamsImpl::ContextMenuParamsImpl(const std::wstring& page_url, TypeFlags type_flags)
    : content_(PageOnly(page_url)), forced_type_flags_(type_flags) {}

CefContextMenuParams::TypeFlags ContextMenuParamsImpl::GetTypeFlags() {
  // Any value from 0 up is returned as given, without looking at the content.
  if (forced_type_flags_ >= 0)
    return static_cast<TypeFlags>(forced_type_flags_);
  // Page and frame exclude each other; the rest add up. A linked image in the main frame gives
  // PAGE, LINK and MEDIA together.
  int flags = content_.in_sub_frame ? CM_TYPEFLAG_FRAME : CM_TYPEFLAG_PAGE;
  if (!content_.link_url.empty())
    flags |= CM_TYPEFLAG_LINK;
  if (!content_.image_url.empty())
    flags |= CM_TYPEFLAG_MEDIA;
  if (!content_.selection.empty())
    flags |= CM_TYPEFLAG_SELECTION;
  if (content_.editable)
    flags |= CM_TYPEFLAG_EDITABLE;
  return static_cast<TypeFlags>(flags);
}

}  // namespace cef_standin
