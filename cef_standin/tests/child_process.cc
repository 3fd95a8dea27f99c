#include "child_process.h"

#include <windows.h>

#include <fstream>

namespace cef_standin_test {

std::wstring ProgramDirectory() {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring directory(path, length);
  return directory.substr(0, directory.find_last_of(L"\\/") + 1);
}

std::wstring TemporaryFile(const wchar_t* prefix) {
  wchar_t directory[MAX_PATH];
  wchar_t path[MAX_PATH];
  GetTempPathW(MAX_PATH, directory);
  GetTempFileNameW(directory, prefix, 0, path);
  return path;
}

std::vector<std::string> ReadLines(const std::wstring& path) {
  std::vector<std::string> lines;
  std::ifstream file(path.c_str());
  std::string line;
  while (std::getline(file, line))
    lines.push_back(line);
  return lines;
}

ChildResult RunChild(const std::wstring& program, const std::wstring& arguments, const std::wstring& report_file) {
  ChildResult result;
  std::wstring output_path = TemporaryFile(L"out");
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  HANDLE output = CreateFileW(output_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output;
  startup.hStdError = output;
  std::wstring command_line = L"\"" + program + L"\" " + arguments;
  if (!report_file.empty())
    SetEnvironmentVariableW(L"CEF_STANDIN_REPORT", report_file.c_str());
  PROCESS_INFORMATION process = {};
  result.started = CreateProcessW(program.c_str(), &command_line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                  &startup, &process) != FALSE;
  SetEnvironmentVariableW(L"CEF_STANDIN_REPORT", nullptr);
  CloseHandle(output);
  if (result.started) {
    result.finished = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    if (!result.finished)
      TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, &result.exit_code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  std::ifstream file(output_path.c_str(), std::ios::binary);
  result.output.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  file.close();
  DeleteFileW(output_path.c_str());
  return result;
}

}  // namespace cef_standin_test
