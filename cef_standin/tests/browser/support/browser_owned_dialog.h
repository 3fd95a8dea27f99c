// Finding the runtime's own modal dialogs, as a person sees them.
#ifndef CEF_STANDIN_TESTS_BROWSER_SUPPORT_BROWSER_OWNED_DIALOG_H_
#define CEF_STANDIN_TESTS_BROWSER_SUPPORT_BROWSER_OWNED_DIALOG_H_
#pragma once

#include <windows.h>

namespace browser_tests {

// The window class of the dialogs the runtime and the system show.
constexpr wchar_t kDialogClass[] = L"#32770";

// The visible dialog owned by |owner|; null when none.
HWND OwnedDialog(HWND owner);
// The same, once there is one; null after |timeout_ms|. Any thread: it only
// reads window state and pumps nothing.
HWND WaitForOwnedDialog(HWND owner, DWORD timeout_ms);

}  // namespace browser_tests

#endif  // CEF_STANDIN_TESTS_BROWSER_SUPPORT_BROWSER_OWNED_DIALOG_H_
