// A script the runtime adds to every document of a page. Scripts with a
// binding run in the runtime's own isolated world (kWorld), where the
// binding is: the page's scripts share the document with them but cannot
// see, call or replace anything of theirs. A script without one runs in the
// page's own world, for what the page itself must be able to call; it talks
// to the isolated world only through events on the window.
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
  // The name of the runtime's isolated world in every frame.
  static const char kWorld[];

  const char* binding;  // null: the script runs in the page's world
  const char* source;

  // The page's set-up commands for it: the binding first, so that the script
  // finds it in every document it runs in.
  void AddSetUp(std::vector<std::pair<std::string, Json> >* setup) const;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_PAGE_SCRIPT_H_
