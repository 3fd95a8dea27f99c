#include "libcef/engine/download_folder.h"

#include <windows.h>

#include <mutex>

#include "libcef/common/utf_conversion.h"
#include "libcef/engine/unix_path.h"

namespace cef_standin {
namespace engine {

namespace {

std::mutex g_folder_mutex;
std::string g_engine_path;  // guarded by g_folder_mutex; empty until made

bool IsGuid(const std::string& guid) {
  return !guid.empty() && guid.size() <= 64 && guid.find_first_not_of("0123456789abcdefABCDEF-") == std::string::npos;
}

}  // namespace

std::wstring DownloadFolder::WindowsPath() {
  wchar_t temp[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH, temp);
  if (length == 0 || length > MAX_PATH)
    return std::wstring();
  return std::wstring(temp) + L"cef_standin_downloads_" + std::to_wstring(GetCurrentProcessId());
}

std::string DownloadFolder::EnginePath() {
  std::lock_guard<std::mutex> lock(g_folder_mutex);
  if (g_engine_path.empty()) {
    const std::wstring folder = WindowsPath();
    if (folder.empty())
      return std::string();
    CreateDirectoryW(folder.c_str(), nullptr);  // may exist already (a second initialisation)
    g_engine_path = UnixPath(folder);
  }
  return g_engine_path;
}

std::wstring DownloadFolder::FileOf(const std::string& guid) {
  // The guid comes from the engine: only its own shape may become a file name.
  return IsGuid(guid) ? WindowsPath() + L"\\" + ToUtf16(guid) : std::wstring();
}

void DownloadFolder::Remove() {
  std::lock_guard<std::mutex> lock(g_folder_mutex);
  const std::wstring folder = WindowsPath();
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        DeleteFileW((folder + L"\\" + found.cFileName).c_str());  // a file still open stays: harmless
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
  g_engine_path.clear();
}

}  // namespace engine
}  // namespace cef_standin
