// A script the runtime adds to every document of a page, and the binding it
// reports to the runtime through (the script calls window.<binding>).
#ifndef CEF_STANDIN_LIBCEF_ENGINE_PAGE_SCRIPT_H_
#define CEF_STANDIN_LIBCEF_ENGINE_PAGE_SCRIPT_H_
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "libcef/engine/json.h"

namespace cef_standin {
namespace engine {

struct PageScript {
  const char* binding;
  const char* source;

  // The page's set-up commands for it: the binding first, so that the script
  // finds it in every document it runs in.
  void AddSetUp(std::vector<std::pair<std::string, Json> >* setup) const;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_PAGE_SCRIPT_H_
