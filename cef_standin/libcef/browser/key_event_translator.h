// Turns a Windows key message into the CefKeyEvent that the keyboard
// handler sees: WM_KEYDOWN/WM_SYSKEYDOWN are raw key-downs, WM_KEYUP/
// WM_SYSKEYUP key-ups, WM_CHAR/WM_SYSCHAR characters.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_KEY_EVENT_TRANSLATOR_H_
#define CEF_STANDIN_LIBCEF_BROWSER_KEY_EVENT_TRANSLATOR_H_
#pragma once

#include <windows.h>

#include "include/internal/cef_types_wrappers.h"

namespace cef_standin {

class KeyEventTranslator {
 public:
  // False for a message that is not a key message.
  static bool Translate(const MSG& message, CefKeyEvent* event);
  // EVENTFLAG_* bits from the keyboard state of this thread.
  static uint32 CurrentModifiers();
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_KEY_EVENT_TRANSLATOR_H_
