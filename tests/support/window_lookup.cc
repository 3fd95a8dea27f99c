#include "tests/support/window_lookup.h"

#include "tests/support/test_support.h"

namespace test_support {

std::vector<HWND> WindowsOfClass(const std::wstring& class_name, DWORD process) {
  std::vector<HWND> windows;
  for (HWND hwnd : TopLevelWindowsOf(process)) {
    if (ClassName(hwnd) == class_name)
      windows.push_back(hwnd);
  }
  return windows;
}

HWND VisibleWindowOfClass(const std::wstring& class_name, DWORD process) {
  for (HWND hwnd : WindowsOfClass(class_name, process)) {
    if (IsWindowVisible(hwnd))
      return hwnd;
  }
  return nullptr;
}

std::vector<HWND> Frames(DWORD process) {
  return WindowsOfClass(kFrameClass, process);
}

std::vector<HWND> VisibleFrames(DWORD process) {
  std::vector<HWND> frames;
  for (HWND hwnd : Frames(process)) {
    if (IsWindowVisible(hwnd))
      frames.push_back(hwnd);
  }
  return frames;
}

HWND OtherVisibleFrame(HWND frame, DWORD process) {
  for (HWND hwnd : VisibleFrames(process)) {
    if (hwnd != frame)
      return hwnd;
  }
  return nullptr;
}

HWND FrameOf(HWND browser_window) {
  return GetAncestor(browser_window, GA_ROOT);
}

HWND OwnedDialog(HWND owner, int control_id, DWORD process) {
  for (HWND hwnd : WindowsOfClass(kDialogClass, process)) {
    if (GetWindow(hwnd, GW_OWNER) == owner && IsWindowVisible(hwnd) && (!control_id || GetDlgItem(hwnd, control_id)))
      return hwnd;
  }
  return nullptr;
}

HWND WaitForOwnedDialog(HWND owner, int control_id, DWORD process, DWORD timeout_ms) {
  HWND found = nullptr;
  WaitFor([&] { return (found = OwnedDialog(owner, control_id, process)) != nullptr; }, timeout_ms);
  return found;
}

}  // namespace test_support
