/*
 * Finds windows by walking all top-level windows and narrowing the list by process, class name,
 * visibility and owner. Each lookup builds on a broader one, down to a single EnumWindows pass.
 * Nothing is cached, so every call sees the desktop afresh and a returned handle may go stale once
 * its window closes.
 */
#include "tests/support/window_lookup.h"

#include "tests/support/wait.h"

namespace test_support {

std::vector<HWND> TopLevelWindowsOf(DWORD process_id) {
  struct Search {
    DWORD process_id;
    std::vector<HWND> windows;
  } search{process_id, {}};
  // EnumWindows returns only after the last callback, so passing the address of the local `search`
  // is sound.
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == s->process_id)
          s->windows.push_back(hwnd);
        // FALSE would end the enumeration and drop the windows still to come.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.windows;
}

std::wstring WindowText(HWND hwnd) {
  // WM_GETTEXT, unlike GetWindowTextW, also reads controls of other processes.
  wchar_t text[512] = {};
  DWORD_PTR copied = 0;
  // A hung or slow window costs at most about 5 seconds. Text is cut to 511 characters plus the
  // terminator.
  SendMessageTimeoutW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &copied);
  return text;
}

std::wstring ClassName(HWND hwnd) {
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  return name;
}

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
  // GA_ROOT climbs parents, not owners, so an owned popup yields itself.
  return GetAncestor(browser_window, GA_ROOT);
}

HWND OwnedDialog(HWND owner, int control_id, DWORD process) {
  for (HWND hwnd : WindowsOfClass(kDialogClass, process)) {
    // An id of 0 skips the control check.
    if (GetWindow(hwnd, GW_OWNER) == owner && IsWindowVisible(hwnd) && (!control_id || GetDlgItem(hwnd, control_id)))
      return hwnd;
  }
  return nullptr;
}

HWND WaitForOwnedDialog(HWND owner, int control_id, DWORD process, DWORD timeout_ms) {
  HWND found = nullptr;
  // Each poll overwrites `found`, so after a timeout it is null.
  WaitFor(
      "the frame's dialog", [&] { return (found = OwnedDialog(owner, control_id, process)) != nullptr; }, timeout_ms);
  return found;
}

}  // namespace test_support
