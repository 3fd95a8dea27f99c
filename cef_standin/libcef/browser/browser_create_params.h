// Everything a new browser is made from.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_BROWSER_CREATE_PARAMS_H_
#define CEF_STANDIN_LIBCEF_BROWSER_BROWSER_CREATE_PARAMS_H_
#pragma once

#include <memory>
#include <string>

#include "include/cef_client.h"
#include "include/cef_request_context.h"
#include "libcef/browser/held_references.h"
#include "libcef/engine/held_popup.h"

namespace cef_standin {

struct BrowserCreateParams {
  CefWindowInfo window_info;
  HeldRef<CefClient, HeldKind::kClient> client;
  std::wstring url;
  CefBrowserSettings settings;
  // Null: the global context.
  HeldRef<CefRequestContext, HeldKind::kContext> request_context;
  bool is_popup = false;
  int opener_id = 0;
  int inspected_id = 0;  // developer tools: the browser they inspect
  std::wstring inspected_url;
  // The page's window in the engine, for the popup browser to adopt (null: the browser opens a
  // page of its own at |url|).
  std::shared_ptr<engine::HeldPopup> engine_popup;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_BROWSER_CREATE_PARAMS_H_
