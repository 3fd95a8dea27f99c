#ifndef MORNIX_TESTS_SUPPORT_FILES_H_
#define MORNIX_TESTS_SUPPORT_FILES_H_

#include <string>
#include <vector>

namespace test_support {

// Folder of the running test executable (where client.exe and libcef.dll are built), with a
// trailing backslash.
std::wstring ExecutableFolder();

// Whole file as bytes, also one another process holds open; empty when missing.
std::string ReadFileBytes(const std::wstring& path);
// Writes `bytes` as the whole file; false when it cannot.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

// Names of the files and folders directly inside `folder`, in the order the system lists them.
std::vector<std::wstring> FileNames(const std::wstring& folder);
// What `folder` holds, one sorted line a file ("name size last-write-time"): two listings are equal
// when nothing was written, replaced or removed in between.
std::vector<std::wstring> FolderListing(const std::wstring& folder);

// A fresh empty folder under the temporary directory, removed by the caller with RemoveTree.
std::wstring MakeTempFolder(const std::wstring& prefix);
// Removes `folder` and everything in it.
void RemoveTree(const std::wstring& folder);

// A fresh empty folder under the temporary directory, removed with its contents when the object
// goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::wstring& path() const { return path_; }
  std::wstring Child(const std::wstring& name) const { return path_ + L"\\" + name; }

  // The older names of the functions above.
  static std::vector<std::wstring> FileNames(const std::wstring& folder) { return test_support::FileNames(folder); }
  static std::string ReadFile(const std::wstring& path) { return ReadFileBytes(path); }
  static bool WriteFile(const std::wstring& path, const std::string& bytes) { return WriteFileBytes(path, bytes); }

 private:
  std::wstring path_;
};

}  // namespace test_support

#endif  // MORNIX_TESTS_SUPPORT_FILES_H_
