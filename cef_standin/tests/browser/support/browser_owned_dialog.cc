/*
 * Walks the top-level windows of the dialog class and compares owners, once or until a timeout.
 */
#include "support/browser_owned_dialog.h"

#include "support/browser_test_fixture.h"

namespace browser_tests {

HWND OwnedDialog(HWND owner) {
  HWND candidate = nullptr;
  // Passing the previous candidate resumes the search behind it; null would find the first window
  // again.
  while ((candidate = FindWindowExW(nullptr, candidate, kDialogClass, nullptr)) != nullptr) {
    if (IsWindowVisible(candidate) && GetWindow(candidate, GW_OWNER) == owner)
      return candidate;
  }
  return nullptr;
}

HWND WaitForOwnedDialog(HWND owner, DWORD timeout_ms) {
  HWND found = nullptr;
  WaitFor(
      "the browser's dialog", [&] { return (found = OwnedDialog(owner)) != nullptr; }, timeout_ms);
  return found;
}

}  // namespace browser_tests
