#include "support/browser_owned_dialog.h"

namespace browser_tests {

HWND WaitForOwnedDialog(HWND owner, DWORD timeout_ms) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  for (;;) {
    HWND candidate = nullptr;
    while ((candidate = FindWindowExW(nullptr, candidate, L"#32770", nullptr)) != nullptr) {
      if (IsWindowVisible(candidate) && GetWindow(candidate, GW_OWNER) == owner)
        return candidate;
    }
    if (GetTickCount64() >= deadline)
      return nullptr;
    WaitForSingleObject(GetCurrentThread(), 20);  // a plain pause: this thread pumps nothing
  }
}

}  // namespace browser_tests
