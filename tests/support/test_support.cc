#include "tests/support/test_support.h"

#include <bcrypt.h>
#include <shellapi.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "include/base/cef_bind.h"
#include "include/wrapper/cef_closure_task.h"
#include "tests/support/deadline.h"
#include "tests/support/window_lookup.h"

#include <fstream>
#include <iterator>

namespace test_support {

// The condition is looked at after every message, and the deadline holds even when messages never
// stop coming (a flood of posts, a window that never validates its paint).
bool PumpUntil(const std::function<bool()>& condition, DWORD timeout_ms) {
  return LookUntil(condition, timeout_ms, [](const Deadline& deadline) {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, deadline.NextPause(20), QS_ALLINPUT);
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  });
}

bool WaitFor(const std::function<bool()>& condition, DWORD timeout_ms) {
  // A polling interval: this thread's messages, if it has any, stay queued.
  return LookUntil(condition, timeout_ms, [](const Deadline& deadline) { Sleep(deadline.NextPause(10)); });
}

bool FlushUiTasks(DWORD timeout_ms) {
  auto ran = std::make_shared<std::atomic<bool>>(false);
  CefPostTask(TID_UI, base::Bind(
                          +[](std::shared_ptr<std::atomic<bool>> flag) { *flag = true; }, ran));
  return PumpUntil([&] { return ran->load(); }, timeout_ms);
}

std::wstring ExecutableFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

namespace {

// This process's environment plus the extra variables, as a CreateProcessW block.
std::wstring EnvironmentBlock(const std::vector<std::pair<std::wstring, std::wstring>>& extra) {
  std::wstring block;
  wchar_t* current = GetEnvironmentStringsW();
  for (const wchar_t* entry = current; *entry; entry += wcslen(entry) + 1)
    block.append(entry).push_back(L'\0');
  FreeEnvironmentStringsW(current);
  for (const auto& [name, value] : extra)
    block.append(name + L"=" + value).push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

}  // namespace

ProcessResult RunProcess(const std::wstring& program,
                         const std::wstring& arguments,
                         const std::vector<std::pair<std::wstring, std::wstring>>& environment,
                         DWORD timeout_ms) {
  ProcessResult result;
  ChildProcess child;
  result.started = child.Start(program, arguments, environment);
  if (result.started)
    result.finished = child.WaitForExit(timeout_ms, &result.exit_code);
  return result;
}

ChildProcess::~ChildProcess() {
  if (!process_)
    return;
  if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
    // A test that stopped early closes its program as a person would before killing it: a killed
    // program's connections may outlive it under Wine and hold up the engine the next test uses.
    for (HWND window : TopLevelWindowsOf(process_id_)) {
      if (IsWindowVisible(window))
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    if (!PumpUntil([this] { return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }, 10000))
      TerminateProcess(process_, 99);
    WaitForSingleObject(process_, 5000);
  }
  CloseHandle(process_);
}

bool ChildProcess::Start(const std::wstring& program,
                         const std::wstring& arguments,
                         const std::vector<std::pair<std::wstring, std::wstring>>& environment,
                         const std::wstring& working_folder,
                         int show_command) {
  std::wstring command_line = L"\"" + program + L"\" " + arguments;
  std::wstring block = EnvironmentBlock(environment);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  if (show_command >= 0) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show_command);
  }
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                      block.data(), working_folder.empty() ? nullptr : working_folder.c_str(), &startup, &process))
    return false;
  CloseHandle(process.hThread);
  process_ = process.hProcess;
  process_id_ = process.dwProcessId;
  return true;
}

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
  PumpUntil([&] { return (found = VisibleWindowOfClass(class_name, process_id_)) != nullptr; }, timeout_ms);
  return found;
}

std::wstring WindowText(HWND hwnd) {
  // WM_GETTEXT, unlike GetWindowTextW, also reads controls of other processes.
  wchar_t text[512] = {};
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &copied);
  return text;
}

std::wstring ClassName(HWND hwnd) {
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  return name;
}

SIZE SystemDefaultWindowSize() {
  HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  RECT rect = {};
  GetWindowRect(plain, &rect);
  DestroyWindow(plain);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

std::string Sha256(const std::string& bytes) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  unsigned char digest[32] = {};
  BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
  BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0);
  BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())), static_cast<ULONG>(bytes.size()), 0);
  BCryptFinishHash(hash, digest, sizeof(digest), 0);
  BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  return std::string(reinterpret_cast<char*>(digest), sizeof(digest));
}

std::string Sha256Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : Sha256(bytes)) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 15]);
  }
  return hex;
}

std::string ReadFileBytes(const std::wstring& path) {
  std::ifstream file(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::wstring MakeTempFolder(const std::wstring& prefix) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  for (unsigned attempt = GetTickCount();; ++attempt) {
    std::wstring folder =
        std::wstring(temp) + prefix + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(attempt);
    if (CreateDirectoryW(folder.c_str(), nullptr))
      return folder;
  }
}

void RemoveTree(const std::wstring& folder) {
  std::wstring from = folder;
  from.push_back(L'\0');  // Double-NUL terminated list of one.
  SHFILEOPSTRUCTW operation = {};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_NO_UI;
  SHFileOperationW(&operation);
}

std::vector<HWND> TopLevelWindowsOf(DWORD process_id) {
  struct Search {
    DWORD process_id;
    std::vector<HWND> windows;
  } search{process_id, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == s->process_id)
          s->windows.push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.windows;
}

}  // namespace test_support

namespace test_support {

std::string ServiceUrl() {
  const char* url = std::getenv("MORNIX_SERVICE_URL");
  return url && *url ? url : "http://127.0.0.1:8765";
}

unsigned short ServicePort() {
  const std::string url = ServiceUrl();
  const size_t colon = url.rfind(':');
  return static_cast<unsigned short>(colon == std::string::npos ? 80 : std::atoi(url.c_str() + colon + 1));
}

}  // namespace test_support
