// The messages between the page's router (the script side of
// engine::QueryBridge) and the client: a page's query or cancel becomes the
// process message the wrapper's browser-side router reads, and the router's
// answers sent to the renderer become calls of the page's callbacks.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_PAGE_QUERIES_H_
#define CEF_STANDIN_LIBCEF_BROWSER_PAGE_QUERIES_H_
#pragma once

#include <string>

#include "include/cef_process_message.h"
#include "libcef/engine/json.h"

namespace cef_standin {

class PageQueries {
 public:
  // The message for the page's |payload| sent from script context
  // |context_id|; null when the payload is not the page router's own shape.
  static CefRefPtr<CefProcessMessage> FromPage(const std::string& payload, int context_id);
  // A message that cancels every query of |context_id|.
  static CefRefPtr<CefProcessMessage> CancelAll(int context_id);
  // An answer of the router: its context and the answer as the page's
  // script reads it. False for any other message.
  static bool ToPage(CefRefPtr<CefProcessMessage> message, int* context_id, engine::Json* answer);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_PAGE_QUERIES_H_
