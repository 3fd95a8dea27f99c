#ifndef MORNIX_TESTS_SUPPORT_WINDOW_LOOKUP_H_
#define MORNIX_TESTS_SUPPORT_WINDOW_LOOKUP_H_

#include <windows.h>

#include <string>
#include <vector>

namespace test_support {

// Window classes and properties the shell and the runtime make, as tests look for them.
inline constexpr wchar_t kFrameClass[] = L"CEFCLIENT";
inline constexpr wchar_t kDialogClass[] = L"#32770";
inline constexpr wchar_t kMenuClass[] = L"#32768";
inline constexpr wchar_t kHiddenWindowClass[] = L"Client_TempWindow";
inline constexpr wchar_t kParentWndProcProperty[] = L"CefParentWndProc";
inline constexpr wchar_t kDraggableRegionProperty[] = L"CefDraggableRegion";

// Top-level windows of `process` with this class name, visible or not.
// Top-level windows of the given process, visible or not.
std::vector<HWND> TopLevelWindowsOf(DWORD process_id);
// A window's text (also a control of another process's) and class name.
std::wstring WindowText(HWND hwnd);
std::wstring ClassName(HWND hwnd);

std::vector<HWND> WindowsOfClass(const std::wstring& class_name, DWORD process = GetCurrentProcessId());
// The first visible top-level window of `process` with this class name; null when none.
HWND VisibleWindowOfClass(const std::wstring& class_name, DWORD process = GetCurrentProcessId());

// The frames of `process`, shown or hidden; the visible ones; a visible one other than `frame`
// (null when none), e.g. the tools frame that F11 opened.
std::vector<HWND> Frames(DWORD process = GetCurrentProcessId());
std::vector<HWND> VisibleFrames(DWORD process = GetCurrentProcessId());
HWND OtherVisibleFrame(HWND frame, DWORD process = GetCurrentProcessId());
// The frame a browser window sits in.
HWND FrameOf(HWND browser_window);

// The visible dialog of `process` owned by `owner` that holds the control `control_id` (any
// dialog when 0); null when none.
HWND OwnedDialog(HWND owner, int control_id = 0, DWORD process = GetCurrentProcessId());
// The same, waited for without pumping (see WaitFor): from a person's hand on another thread while
// the UI thread runs the dialog, or for a dialog of another process. Null at the deadline.
HWND WaitForOwnedDialog(HWND owner,
                        int control_id = 0,
                        DWORD process = GetCurrentProcessId(),
                        DWORD timeout_ms = 15000);

}  // namespace test_support

#endif  // MORNIX_TESTS_SUPPORT_WINDOW_LOOKUP_H_
