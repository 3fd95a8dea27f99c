/*
 * Translates Windows mouse and keyboard messages into JSON input events for the engine. Mouse and
 * Key each pick an event type from the message, fill in the fields and return false for messages
 * they do not translate. Modifier state comes from the calling thread's keyboard state rather than
 * from the message, so they should run on the thread that received it, while handling it.
 */
#include "libcef/engine/input_events.h"

#include <string>

#include "libcef/common/utf_conversion.h"

namespace cef_standin {
namespace engine {

namespace {

// The engine's modifier bits: Alt 1, Ctrl 2, Meta 4, Shift 8.
int Modifiers() {
  int modifiers = 0;
  // GetKeyState returns a negative value while a key is down, as of the last message the thread
  // took from its queue. The Meta bit is not set here.
  if (GetKeyState(VK_MENU) < 0)
    modifiers |= 1;
  if (GetKeyState(VK_CONTROL) < 0)
    modifiers |= 2;
  if (GetKeyState(VK_SHIFT) < 0)
    modifiers |= 8;
  return modifiers;
}

// The buttons held, as the engine's bit set: left 1, right 2, middle 4.
int Buttons(WPARAM wparam) {
  // Left and middle held together give 1 + 4 = 5.
  return ((wparam & MK_LBUTTON) ? 1 : 0) | ((wparam & MK_RBUTTON) ? 2 : 0) | ((wparam & MK_MBUTTON) ? 4 : 0);
}

struct KeyName {
  UINT vk;
  const char* key;
  const char* code;
};

// Keys without a character of their own, by their DOM names.
const KeyName kNamedKeys[] = {
    {VK_RETURN, "Enter", "Enter"},
    {VK_BACK, "Backspace", "Backspace"},
    {VK_TAB, "Tab", "Tab"},
    {VK_ESCAPE, "Escape", "Escape"},
    {VK_SPACE, " ", "Space"},
    {VK_DELETE, "Delete", "Delete"},
    {VK_INSERT, "Insert", "Insert"},
    {VK_HOME, "Home", "Home"},
    {VK_END, "End", "End"},
    {VK_PRIOR, "PageUp", "PageUp"},
    {VK_NEXT, "PageDown", "PageDown"},
    {VK_LEFT, "ArrowLeft", "ArrowLeft"},
    {VK_RIGHT, "ArrowRight", "ArrowRight"},
    {VK_UP, "ArrowUp", "ArrowUp"},
    {VK_DOWN, "ArrowDown", "ArrowDown"},
    {VK_SHIFT, "Shift", "ShiftLeft"},
    {VK_CONTROL, "Control", "ControlLeft"},
    {VK_MENU, "Alt", "AltLeft"},
};

// Looks in the table first, then computes names for function keys, letters and digits. For other
// keys, such as punctuation, the event gets neither key nor code.
void NameKey(UINT vk, Json* event) {
  for (const KeyName& named : kNamedKeys) {
    if (named.vk == vk) {
      (*event)["key"] = named.key;
      (*event)["code"] = named.code;
      return;
    }
  }
  // VK_F5 is four above VK_F1, so adding 1 gives "F5".
  if (vk >= VK_F1 && vk <= VK_F24) {
    (*event)["key"] = "F" + std::to_string(vk - VK_F1 + 1);
    (*event)["code"] = (*event)["key"];
  } else if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    // Shift and Caps Lock cancel each other out: a letter is upper case when exactly one of them
    // is on.
    const bool upper = (GetKeyState(VK_SHIFT) < 0) != ((GetKeyState(VK_CAPITAL) & 1) != 0);
    // Letters have higher codes than digits, so comparing with 'A' tells them apart. The A key
    // without Shift or Caps Lock gives key "a", while its code stays "KeyA" in either case.
    const char c = static_cast<char>(vk >= 'A' && !upper ? vk - 'A' + 'a' : vk);
    (*event)["key"] = std::string(1, c);
    (*event)["code"] = vk >= 'A' ? std::string("Key") + static_cast<char>(vk) : std::string("Digit") + c;
  }
}

}  // namespace

// The point is copied unchanged. Windows reports wheel positions in screen coordinates, unlike
// those of the other mouse messages here, so any conversion is up to the caller.
bool InputEvents::Mouse(UINT message, WPARAM wparam, POINT point, Json* event) {
  const char* type = "mouseMoved";
  const char* button = "none";
  int clicks = 0;
  switch (message) {
    case WM_MOUSEMOVE:
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      type = "mousePressed";
      // Windows sends the double-click message in place of the second press, so the two presses
      // count 1 and then 2.
      clicks = message == WM_LBUTTONDBLCLK ? 2 : 1;
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      type = "mouseReleased";
      clicks = 1;
      break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      type = "mouseWheel";
      break;
    default:
      // Leaves before the event is assigned, so the caller's object is unchanged.
      return false;
  }
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK)
    button = "left";
  else if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP)
    button = "right";
  else if (message == WM_MBUTTONDOWN || message == WM_MBUTTONUP)
    button = "middle";
  else if (message == WM_MOUSEMOVE)  // a move names the button it drags with: the page's drags need it
    button = (wparam & MK_LBUTTON)   ? "left"
             : (wparam & MK_MBUTTON) ? "middle"
             : (wparam & MK_RBUTTON) ? "right"
                                     : "none";
  *event = Json{{"type", type},
                {"x", point.x},
                {"y", point.y},
                {"button", button},
                {"buttons", Buttons(wparam)},
                {"clickCount", clicks},
                {"modifiers", Modifiers()}};
  // Despite its name, notches holds the raw delta, 120 for each notch. Multiplying before dividing
  // keeps partial notches: 120 away from the user gives deltaY -100, and 60 gives -50 where
  // dividing first would give 0.
  if (message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL) {
    // One notch (120) scrolls about three lines, as a browser does; down is positive in the page.
    const int notches = GET_WHEEL_DELTA_WPARAM(wparam);
    (*event)["deltaX"] = message == WM_MOUSEHWHEEL ? notches * 100 / WHEEL_DELTA : 0;
    (*event)["deltaY"] = message == WM_MOUSEWHEEL ? -notches * 100 / WHEEL_DELTA : 0;
  }
  return true;
}

bool InputEvents::Key(const MSG& message, Json* event) {
  const int modifiers = Modifiers();
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      // A press is sent as rawKeyDown, which carries no text; the text follows with WM_CHAR. Bit
      // 30 of lParam says the key was already down, which marks a repeat, and is ignored for
      // releases, where it is set as well.
      const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
      *event = Json{{"type", down ? "rawKeyDown" : "keyUp"},
                    {"windowsVirtualKeyCode", static_cast<int>(message.wParam)},
                    {"nativeVirtualKeyCode", static_cast<int>(message.wParam)},
                    {"modifiers", modifiers},
                    {"isSystemKey", message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP},
                    {"autoRepeat", down && (message.lParam & (1 << 30)) != 0}};
      // Has to follow the assignment above, which replaces the whole object and would drop the
      // names.
      NameKey(static_cast<UINT>(message.wParam), event);
      return true;
    }
    case WM_CHAR: {
      const wchar_t c = static_cast<wchar_t>(message.wParam);
      // Backspace (8), Tab (9) and Escape (27) stop here, while Enter (13) passes as text.
      if (c < 0x20 && c != L'\r')
        return false;  // control characters: the key itself did the editing
      const std::string text = ToUtf8(std::wstring(1, c));
      *event = Json{{"type", "char"},
                    {"text", text},
                    {"unmodifiedText", text},
                    {"key", text},
                    {"windowsVirtualKeyCode", static_cast<int>(c)},
                    {"modifiers", modifiers}};
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine
}  // namespace cef_standin
