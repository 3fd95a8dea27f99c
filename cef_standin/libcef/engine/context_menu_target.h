// What lies under the pointer when a page asks for its context menu. A
// script in every document reports the page's own `contextmenu` event (so a
// page that cancels it gets no menu, as in a browser) through a binding;
// the runtime turns the report into the menu's parameters.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_CONTEXT_MENU_TARGET_H_
#define CEF_STANDIN_LIBCEF_ENGINE_CONTEXT_MENU_TARGET_H_
#pragma once

#include <string>

#include "libcef/engine/page_script.h"

namespace cef_standin {
namespace engine {

struct ContextMenuTarget {
  int x = 0;  // in the page's top document (CSS pixels = window pixels)
  int y = 0;
  bool in_sub_frame = false;  // then x and y are the sub-frame's own
  std::string frame_url;
  std::string link_url;
  std::string link_text;
  std::string image_url;
  std::string selection;
  bool editable = false;
  bool can_undo = false;
  bool can_redo = false;

  // The binding's report (all but the frame, which the engine names); false when it is not one.
  static bool Parse(const std::string& report, ContextMenuTarget* target);
};

// The script that reports the event, installed in every document, and its binding.
extern const PageScript kContextMenuWatcher;

// A script that raises the page's `contextmenu` event at (x, y) of the top document, or at the
// focused element when x is negative (the menu key), as a person's click would.
std::string ContextMenuRequestScript(int x, int y);

// A script whose value is the selected text: the focused field's selection, else the page's.
extern const char kSelectionScript[];

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_CONTEXT_MENU_TARGET_H_
