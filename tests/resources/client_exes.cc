/*
 * Finds the client.exe of either build as a wide Windows path, and holds the text conversions the
 * checks share. The shipped build's path is compiled in and converted from its Unix form; the
 * other is looked up beside the running test program.
 */
#include "client_exes.h"

#include <windows.h>

#include <cctype>

#ifndef CLIENT32_EXE_PATH
#error "CLIENT32_EXE_PATH must name the shipped i686 client.exe (CMake cache variable CLIENT32_EXE)"
#endif

std::wstring WindowsPathFromBuildPath(const std::string& utf8_path) {
  if (utf8_path.empty())
    return std::wstring();
  // The first call only measures. The size is passed explicitly, so no terminator is counted.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8_path.data(), static_cast<int>(utf8_path.size()), nullptr, 0);
  std::wstring path(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8_path.data(), static_cast<int>(utf8_path.size()), path.data(), length);
  if (path[0] == L'/') {  // Wine shows the Unix root as drive Z:
    for (wchar_t& c : path) {
      if (c == L'/')
        c = L'\\';
    }
    path.insert(0, L"Z:");
  }
  return path;
}

std::wstring ClientExePath(ClientBuild build) {
  if (build == ClientBuild::kShipped)
    return WindowsPathFromBuildPath(CLIENT32_EXE_PATH);
  wchar_t self[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, length);
  // Keeps the last separator: "Z:\b\t.exe" becomes "Z:\b\".
  path.erase(path.find_last_of(L"\\/") + 1);
  return path + L"client.exe";
}

std::string Utf8(const std::wstring& text) {
  if (text.empty())
    return std::string();
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
  return out;
}

std::string Lower(std::string text) {
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
