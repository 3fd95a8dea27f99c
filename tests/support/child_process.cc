#include "tests/support/child_process.h"

#include "tests/support/files.h"
#include "tests/support/wait.h"
#include "tests/support/window_lookup.h"

namespace test_support {

namespace {

// This process's environment plus the extra variables, as a CreateProcessW block.
std::wstring EnvironmentBlock(const Environment& extra) {
  std::wstring block;
  // The system's block is a run of NUL-terminated entries closed by an empty one, so stepping past
  // each NUL lands on the next entry or on the end.
  wchar_t* current = GetEnvironmentStringsW();
  for (const wchar_t* entry = current; *entry; entry += wcslen(entry) + 1)
    block.append(entry).push_back(L'\0');
  FreeEnvironmentStringsW(current);
  for (const auto& [name, value] : extra)
    block.append(name + L"=" + value).push_back(L'\0');
  // CreateProcessW finds the end of the block by this second NUL: a single entry A=1 is stored as
  // A=1, NUL, NUL.
  block.push_back(L'\0');
  return block;
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (!process_)
    return;
  // A zero timeout only polls, so a program that has already ended goes straight to CloseHandle.
  if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
    // A test that stopped early closes its program as a person would before killing it: a killed
    // program's connections may outlive it under Wine and hold up the engine the next test uses.
    for (HWND window : TopLevelWindowsOf(process_id_)) {
      if (IsWindowVisible(window))
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    if (!PumpUntil(
            "the program to end", [this] { return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }, 10000))
      TerminateProcess(process_, 99);
    // TerminateProcess returns before the process is gone, hence one more wait; it returns at once
    // when the program closed by itself.
    WaitForSingleObject(process_, 5000);
  }
  CloseHandle(process_);
}

::testing::AssertionResult ChildProcess::Start(const std::wstring& program,
                                               const std::wstring& arguments,
                                               const Environment& environment,
                                               const std::wstring& working_folder,
                                               int show_command,
                                               HANDLE output) {
  std::wstring command_line = L"\"" + program + L"\" " + arguments;
  std::wstring block = EnvironmentBlock(environment);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  if (show_command >= 0) {
    startup.dwFlags |= STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show_command);
  }
  if (output) {
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
  }
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, output != nullptr,
                      CREATE_UNICODE_ENVIRONMENT, block.data(),
                      working_folder.empty() ? nullptr : working_folder.c_str(), &startup, &process)) {
    const DWORD error = GetLastError();
    return ::testing::AssertionFailure() << "CreateProcessW failed with error " << error;
  }
  CloseHandle(process.hThread);
  process_ = process.hProcess;
  process_id_ = process.dwProcessId;
  return ::testing::AssertionSuccess();
}

// On false, `exit_code` is left as it was.
bool ChildProcess::WaitForExit(DWORD timeout_ms, DWORD* exit_code) {
  if (!process_ || WaitForSingleObject(process_, timeout_ms) != WAIT_OBJECT_0)
    return false;
  GetExitCodeProcess(process_, exit_code);
  return true;
}

bool ChildProcess::Kill() {
  return process_ && TerminateProcess(process_, 9) && WaitForSingleObject(process_, 10000) == WAIT_OBJECT_0;
}

HWND ChildProcess::WaitForWindow(const std::wstring& class_name, DWORD timeout_ms) const {
  HWND found = nullptr;
  // The condition stores each lookup in `found`, so a timeout returns the null of the last look.
  PumpUntil(
      "a visible window of the class",
      [&] { return (found = VisibleWindowOfClass(class_name, process_id_)) != nullptr; }, timeout_ms);
  return found;
}

ProcessResult RunProcess(const std::wstring& program,
                         const std::wstring& arguments,
                         const Environment& environment,
                         DWORD timeout_ms,
                         bool capture_output) {
  ProcessResult result;
  std::wstring output_folder;
  HANDLE output = nullptr;
  if (capture_output) {
    output_folder = MakeTempFolder(L"output_");
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    output = CreateFileW((output_folder + L"\\output").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE)
      output = nullptr;
  }
  {
    ChildProcess child;
    result.started = static_cast<bool>(child.Start(program, arguments, environment, std::wstring(), -1, output));
    if (output)
      CloseHandle(output);
    if (result.started)
      result.finished = child.WaitForExit(timeout_ms, &result.exit_code);
  }
  if (capture_output) {
    result.output = ReadFileBytes(output_folder + L"\\output");
    RemoveTree(output_folder);
  }
  return result;
}

}  // namespace test_support
