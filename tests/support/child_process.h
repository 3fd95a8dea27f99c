#ifndef MORNIX_TESTS_SUPPORT_CHILD_PROCESS_H_
#define MORNIX_TESTS_SUPPORT_CHILD_PROCESS_H_

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace test_support {

using Environment = std::vector<std::pair<std::wstring, std::wstring>>;

// A program started for a test; closed as a person would, then terminated, by the destructor if it
// is still running.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `program` with `arguments` (a command-line tail) and extra environment variables added
  // to this process's. `show_command` >= 0 asks for that show state through the start-up
  // information, as a shortcut does. `output`, when given, receives the program's stdout and
  // stderr. A failure says why (the system's error).
  ::testing::AssertionResult Start(const std::wstring& program,
                                   const std::wstring& arguments,
                                   const Environment& environment = {},
                                   const std::wstring& working_folder = std::wstring(),
                                   int show_command = -1,
                                   HANDLE output = nullptr);
  // True when the process ended within the timeout; its exit code goes to `exit_code`.
  bool WaitForExit(DWORD timeout_ms, DWORD* exit_code);
  DWORD id() const { return process_id_; }
  // Ends the process at once, as the task manager does, and waits for it to be gone.
  bool Kill();
  // Waits for a visible top-level window of the process with this class name.
  HWND WaitForWindow(const std::wstring& class_name, DWORD timeout_ms = 20000) const;

 private:
  HANDLE process_ = nullptr;
  DWORD process_id_ = 0;
};

struct ProcessResult {
  bool started = false;
  bool finished = false;  // false: it was still running at the deadline and was terminated.
  DWORD exit_code = 0;
  std::string output;  // stdout and stderr, when asked for
};

// Runs `program` to its end, at most `timeout_ms`.
ProcessResult RunProcess(const std::wstring& program,
                         const std::wstring& arguments,
                         const Environment& environment = {},
                         DWORD timeout_ms = 30000,
                         bool capture_output = false);

}  // namespace test_support

#endif  // MORNIX_TESTS_SUPPORT_CHILD_PROCESS_H_
