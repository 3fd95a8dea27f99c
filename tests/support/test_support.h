#ifndef MORNIX_TESTS_SUPPORT_TEST_SUPPORT_H_
#define MORNIX_TESTS_SUPPORT_TEST_SUPPORT_H_

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace test_support {

// Pumps this thread's messages until `condition` holds or the deadline passes; true when it held.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeout_ms = 10000);

// Looks at `condition` until it holds or the deadline passes, without pumping: for any thread, e.g.
// a person's hand that waits for a dialog while the UI thread runs its modal loop. True when it held.
bool WaitFor(const std::function<bool()>& condition, DWORD timeout_ms = 10000);

// Pumps until a UI task posted now has run, so everything posted before it has run too.
bool FlushUiTasks(DWORD timeout_ms = 10000);

// Folder of the running test executable (where client.exe and libcef.dll are built), with a
// trailing backslash.
std::wstring ExecutableFolder();

struct ProcessResult {
  bool started = false;
  bool finished = false;  // false: it was still running at the deadline and was terminated.
  DWORD exit_code = 0;
};

// Runs `program` with `arguments` (a command-line tail), extra environment variables added to
// this process's environment, and waits for it with a deadline.
ProcessResult RunProcess(const std::wstring& program,
                         const std::wstring& arguments,
                         const std::vector<std::pair<std::wstring, std::wstring>>& environment = {},
                         DWORD timeout_ms = 30000);

// A program started for a test; terminated by the destructor if it is still running.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // `show_command` >= 0 asks for that show state through the start-up information, as a
  // shortcut does.
  bool Start(const std::wstring& program,
             const std::wstring& arguments,
             const std::vector<std::pair<std::wstring, std::wstring>>& environment = {},
             const std::wstring& working_folder = std::wstring(),
             int show_command = -1);
  // True when the process ended within the timeout; its exit code goes to `exit_code`.
  bool WaitForExit(DWORD timeout_ms, DWORD* exit_code);
  DWORD id() const { return process_id_; }
  // Ends the process at once, as the task manager does, and waits for it to be gone.
  bool Kill();
  // Waits for a top-level window of the process with this class name (and visibility).
  HWND WaitForWindow(const std::wstring& class_name, DWORD timeout_ms = 20000) const;

 private:
  HANDLE process_ = nullptr;
  DWORD process_id_ = 0;
};

// A window's text and class name.
std::wstring WindowText(HWND hwnd);
std::wstring ClassName(HWND hwnd);

// Outer size that the system gives an overlapped window created with CW_USEDEFAULT.
SIZE SystemDefaultWindowSize();

// SHA-256 digest of `bytes`: 32 raw bytes, or as 64 lower-case hex digits.
std::string Sha256(const std::string& bytes);
std::string Sha256Hex(const std::string& bytes);

// Whole file as bytes; empty when missing.
std::string ReadFileBytes(const std::wstring& path);

// A fresh empty folder under the temporary directory, removed by the caller with RemoveTree.
std::wstring MakeTempFolder(const std::wstring& prefix);
void RemoveTree(const std::wstring& folder);

// Base URL of the local sample service (MORNIX_SERVICE_URL, e.g. "http://127.0.0.1:8765") and
// its port.
std::string ServiceUrl();
unsigned short ServicePort();

// Top-level windows of the given process, visible or not.
std::vector<HWND> TopLevelWindowsOf(DWORD process_id);

}  // namespace test_support

#endif  // MORNIX_TESTS_SUPPORT_TEST_SUPPORT_H_
