/*
 * Reads, writes, lists and deletes files through Win32 calls and makes temporary folders for
 * tests. One directory walk serves both listings and the recursive delete, and TempFolder ties
 * making a folder to removing it. Failures show as empty results or false rather than exceptions,
 * so ReadFileBytes gives the same answer for a missing file and an empty one.
 */
#include "tests/support/files.h"

#include <windows.h>

#include <algorithm>

namespace test_support {

std::wstring ExecutableFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring folder(path, length);
  // Keeps the text through the last separator. With no separator, npos + 1 wraps to 0 and the
  // result is empty.
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

std::string ReadFileBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return std::string();
  std::string bytes;
  char buffer[64 * 1024];
  DWORD read = 0;
  // ReadFile reports the end of a file as success with zero bytes, so both conditions are needed
  // to stop.
  while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
    bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD written = 0;
  // A partial write counts as failure, and so does a size beyond 32 bits, since `written` can
  // never equal it.
  const bool ok =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  CloseHandle(file);
  return ok;
}

namespace {

// Calls `visit` with each entry directly inside `folder` but "." and "..".
template <typename Visit>
void ForEachEntry(const std::wstring& folder, Visit visit) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return;
  do {
    const std::wstring name = found.cFileName;
    // Without this test RemoveTree would descend into the folder itself and its parent.
    if (name != L"." && name != L"..")
      visit(found);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

std::vector<std::wstring> FileNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  ForEachEntry(folder, [&](const WIN32_FIND_DATAW& found) { names.push_back(found.cFileName); });
  return names;
}

std::vector<std::wstring> FolderListing(const std::wstring& folder) {
  std::vector<std::wstring> listing;
  ForEachEntry(folder, [&](const WIN32_FIND_DATAW& found) {
    // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301.
    const ULONGLONG size = (ULONGLONG{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
    const ULONGLONG written =
        (ULONGLONG{found.ftLastWriteTime.dwHighDateTime} << 32) | found.ftLastWriteTime.dwLowDateTime;
    listing.push_back(std::wstring(found.cFileName) + L" " + std::to_wstring(size) + L" " + std::to_wstring(written));
  });
  // The walk's order is up to the file system, so only sorted listings can be compared.
  std::sort(listing.begin(), listing.end());
  return listing;
}

std::wstring MakeTempFolder(const std::wstring& prefix) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  static LONG serial = 0;
  for (;;) {
    // The process id keeps test processes apart and the serial keeps calls within one process
    // apart, as in output_1234_1.
    const std::wstring folder = std::wstring(temp) + prefix + std::to_wstring(GetCurrentProcessId()) + L"_" +
                                std::to_wstring(InterlockedIncrement(&serial));
    if (CreateDirectoryW(folder.c_str(), nullptr))
      return folder;
    // A name left over from an earlier process with the same id just moves on to the next serial;
    // any other error would repeat forever, so it returns an empty path.
    if (GetLastError() != ERROR_ALREADY_EXISTS)
      return std::wstring();
  }
}

void RemoveTree(const std::wstring& folder) {
  // Contents go first because RemoveDirectoryW removes only empty folders.
  ForEachEntry(folder, [&](const WIN32_FIND_DATAW& found) {
    const std::wstring child = folder + L"\\" + found.cFileName;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      RemoveTree(child);
    else
      DeleteFileW(child.c_str());
  });
  RemoveDirectoryW(folder.c_str());
}

TempFolder::TempFolder() : path_(MakeTempFolder(L"test_folder_")) {}

TempFolder::~TempFolder() {
  // The path is empty when the folder could not be made; RemoveTree would then walk the root of
  // the current drive.
  if (!path_.empty())
    RemoveTree(path_);
}

}  // namespace test_support
