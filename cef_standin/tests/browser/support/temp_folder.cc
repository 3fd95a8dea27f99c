/*
 * Creates a folder of its own under the temporary path and removes it with its contents on
 * destruction; the other functions list, read and write files.
 */
#include "temp_folder.h"

#include <windows.h>

namespace test_support {

TempFolder::TempFolder() {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  // Shared by all instances and raised atomically, so threads get different numbers; the process
  // id keeps parallel processes apart.
  static LONG counter = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::wstring candidate = std::wstring(base) + L"cef_standin_" + std::to_wstring(GetCurrentProcessId()) +
                                   L"_" + std::to_wstring(InterlockedIncrement(&counter));
    // Creation fails if the name exists, and the next number is tried; after 1000 failures path_
    // stays empty.
    if (CreateDirectoryW(candidate.c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
  }
}

TempFolder::~TempFolder() {
  // An empty path would make RemoveTree search "\*", the root of the current drive.
  if (!path_.empty())
    RemoveTree(path_);
}

std::vector<std::wstring> TempFolder::FileNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE)
    return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..")
      names.push_back(name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

std::string TempFolder::ReadFile(const std::wstring& path) {
  // Sharing all access lets a file be read while another handle still has it open for writing.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return std::string();
  std::string data;
  char buffer[8192];
  DWORD read = 0;
  while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
    data.append(buffer, read);
  CloseHandle(file);
  return data;
}

bool TempFolder::WriteFile(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD written = 0;
  const bool ok =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  CloseHandle(file);
  return ok;
}

void TempFolder::RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = data.cFileName;
      // Following these entries would recurse into the folder itself or climb out to its parent.
      if (name == L"." || name == L"..")
        continue;
      const std::wstring child = folder + L"\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(child);
      else
        DeleteFileW(child.c_str());
    } while (FindNextFileW(find, &data));
    // An open search handle can keep the folder from being removed, so it is closed first.
    // RemoveDirectoryW takes only empty folders, hence the children go before their parent.
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

}  // namespace test_support
