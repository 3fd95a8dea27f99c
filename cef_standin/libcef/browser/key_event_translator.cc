/*
 * Fills a CefKeyEvent from a key message: Translate picks the event type, copies the codes and
 * adds the modifiers read by CurrentModifiers.
 */
#include "libcef/browser/key_event_translator.h"

namespace cef_standin {

namespace {

bool IsDown(int key) {
  // GetKeyState sets the high bit while the key is held and the low bit while it is toggled on, as
  // IsToggled tests for the lock keys.
  return (GetKeyState(key) & 0x8000) != 0;
}

bool IsToggled(int key) {
  return (GetKeyState(key) & 0x0001) != 0;
}

}  // namespace

uint32 KeyEventTranslator::CurrentModifiers() {
  uint32 modifiers = EVENTFLAG_NONE;
  if (IsDown(VK_SHIFT))
    modifiers |= EVENTFLAG_SHIFT_DOWN;
  if (IsDown(VK_CONTROL))
    modifiers |= EVENTFLAG_CONTROL_DOWN;
  if (IsDown(VK_MENU))
    modifiers |= EVENTFLAG_ALT_DOWN;
  if (IsToggled(VK_CAPITAL))
    modifiers |= EVENTFLAG_CAPS_LOCK_ON;
  if (IsToggled(VK_NUMLOCK))
    modifiers |= EVENTFLAG_NUM_LOCK_ON;
  return modifiers;
}

bool KeyEventTranslator::Translate(const MSG& message, CefKeyEvent* event) {
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      event->type = KEYEVENT_RAWKEYDOWN;
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      event->type = KEYEVENT_KEYUP;
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
      event->type = KEYEVENT_CHAR;
      break;
    default:
      return false;
  }
  event->windows_key_code = static_cast<int>(message.wParam);
  event->native_key_code = static_cast<int>(message.lParam);
  event->is_system_key =
      message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP || message.message == WM_SYSCHAR;
  event->modifiers = CurrentModifiers();
  // VK_NUMPAD0 to VK_DIVIDE is 0x60 to 0x6F. Characters are left out because their wParam is a
  // character code: 0x61 is numpad 1 in a key-down but the letter a in WM_CHAR.
  if (message.wParam >= VK_NUMPAD0 && message.wParam <= VK_DIVIDE && event->type != KEYEVENT_CHAR)
    event->modifiers |= EVENTFLAG_IS_KEY_PAD;
  if (event->type == KEYEVENT_CHAR) {
    event->character = static_cast<char16>(message.wParam);
    event->unmodified_character = event->character;
  }
  event->focus_on_editable_field = false;
  return true;
}

}  // namespace cef_standin
