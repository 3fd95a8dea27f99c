// A fresh empty folder under the temporary directory, removed with its
// contents when the object goes.
#ifndef CEF_STANDIN_TESTS_BROWSER_SUPPORT_TEMP_FOLDER_H_
#define CEF_STANDIN_TESTS_BROWSER_SUPPORT_TEMP_FOLDER_H_
#pragma once

#include <string>
#include <vector>

namespace test_support {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();

  const std::wstring& path() const { return path_; }
  std::wstring Child(const std::wstring& name) const { return path_ + L"\\" + name; }
  // Names of the files directly inside |folder|.
  static std::vector<std::wstring> FileNames(const std::wstring& folder);
  static std::string ReadFile(const std::wstring& path);
  static bool WriteFile(const std::wstring& path, const std::string& bytes);

 private:
  static void RemoveTree(const std::wstring& folder);

  std::wstring path_;

  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
};

}  // namespace test_support

#endif  // CEF_STANDIN_TESTS_BROWSER_SUPPORT_TEMP_FOLDER_H_
