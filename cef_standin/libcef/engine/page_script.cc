#include "libcef/engine/page_script.h"

namespace cef_standin {
namespace engine {

void PageScript::AddSetUp(std::vector<std::pair<std::string, Json> >* setup) const {
  setup->emplace_back("Runtime.addBinding", Json{{"name", binding}});
  setup->emplace_back("Page.addScriptToEvaluateOnNewDocument", Json{{"source", source}});
}

}  // namespace engine
}  // namespace cef_standin
