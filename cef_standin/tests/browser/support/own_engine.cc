/*
 * Finds this process's engine folders with a wildcard search in the temporary folder, and swaps
 * the two environment variables that choose the engine while an OwnEngine lives.
 */
#include "support/own_engine.h"

#include <windows.h>

namespace browser_tests {

std::vector<std::wstring> EngineFolders() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring pattern =
      std::wstring(temp) + L"cef_standin_engine_" + std::to_wstring(GetCurrentProcessId()) + L"_*";
  std::vector<std::wstring> folders;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return folders;
  do {
    folders.push_back(std::wstring(temp) + found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return folders;
}

OwnEngine::OwnEngine(const wchar_t* engine) {
  wchar_t shared[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"CEF_STANDIN_SHARED_ENGINE", shared, MAX_PATH);
  // The call returns 0 for an unset variable and the size needed when the buffer is too small;
  // neither leaves a usable value in the buffer.
  shared_ = std::wstring(shared, length < MAX_PATH ? length : 0);
  SetEnvironmentVariableW(L"CEF_STANDIN_SHARED_ENGINE", nullptr);
  SetEnvironmentVariableW(L"CEF_STANDIN_ENGINE", engine);
}

OwnEngine::~OwnEngine() {
  SetEnvironmentVariableW(L"CEF_STANDIN_ENGINE", nullptr);
  // Passing null removes the variable instead of leaving it set to nothing.
  SetEnvironmentVariableW(L"CEF_STANDIN_SHARED_ENGINE", shared_.empty() ? nullptr : shared_.c_str());
}

}  // namespace browser_tests
