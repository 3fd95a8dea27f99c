// Win32 input messages as the engine's Input.dispatchMouseEvent and
// Input.dispatchKeyEvent parameters.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_INPUT_EVENTS_H_
#define CEF_STANDIN_LIBCEF_ENGINE_INPUT_EVENTS_H_
#pragma once

#include <windows.h>

#include "libcef/engine/json.h"

namespace cef_standin {
namespace engine {

class InputEvents {
 public:
  // False for messages that are no mouse event of the page.
  static bool Mouse(UINT message, WPARAM wparam, POINT point, Json* event);
  // WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP, WM_SYSKEYUP and WM_CHAR (the
  // character of a key: what types text). False for others.
  static bool Key(const MSG& message, Json* event);
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_INPUT_EVENTS_H_
