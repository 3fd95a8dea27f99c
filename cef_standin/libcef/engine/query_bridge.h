// The renderer side of the message router, as scripts the runtime adds to
// every document: window.cefQuery and window.cefQueryCancel (the default
// names) in the page's world send the page's queries to a relay in the
// runtime's world, which reports them through a binding; the answers come
// back into the relay's script context through AnswerScript().
#ifndef CEF_STANDIN_LIBCEF_ENGINE_QUERY_BRIDGE_H_
#define CEF_STANDIN_LIBCEF_ENGINE_QUERY_BRIDGE_H_
#pragma once

#include <string>

#include "libcef/engine/json.h"
#include "libcef/engine/page_script.h"

namespace cef_standin {
namespace engine {

struct QueryBridge {
  static const PageScript kRendererSide;
  // Payload: JSON {"query": id, "request": text, "persistent": bool} or
  // {"cancel": id}; the binding's execution context is the query's context.
  static const PageScript kRelay;
  // Delivers |answers|, a JSON array of [id, true, response] and
  // [id, false, error_code, error_message], to the context's callbacks.
  static std::string AnswerScript(const Json& answers);
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_QUERY_BRIDGE_H_
