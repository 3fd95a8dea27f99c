/*
 * Turns a script into the commands that install it in new documents, choosing its world by whether
 * it has a binding.
 */
#include "libcef/engine/page_script.h"

namespace cef_standin {
namespace engine {

const char PageScript::kWorld[] = "cef_standin";

void PageScript::AddSetUp(std::vector<std::pair<std::string, Json> >* setup) const {
  if (!binding) {
    setup->emplace_back("Page.addScriptToEvaluateOnNewDocument", Json{{"source", source}});
    return;
  }
  // Both commands name the same world, or the script would not find its binding.
  setup->emplace_back("Runtime.addBinding", Json{{"name", binding}, {"executionContextName", kWorld}});
  setup->emplace_back("Page.addScriptToEvaluateOnNewDocument", Json{{"source", source}, {"worldName", kWorld}});
}

}  // namespace engine
}  // namespace cef_standin
