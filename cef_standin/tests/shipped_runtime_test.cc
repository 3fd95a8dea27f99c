// The runtime a person runs (bin/libcef.dll, beside client.exe) exports the CEF API and nothing
// of the test interface; the test build beside the tests (bin/testing/) has both. The export
// tables are read from the files themselves.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/pe_file.h"

namespace {

using test_support::ExecutableFolder;

// The names a DLL exports; empty when the file is missing or no PE image.
std::vector<std::string> ExportedNames(const std::wstring& path) {
  std::string error;
  const std::optional<PeFile> file = ReadPeFile(path, &error);
  return file ? file->exported_names : std::vector<std::string>();
}

bool IsTestEntryPoint(const std::string& name) {
  // The test interface is C++ in cef_standin::test and cef_standin::browser_test.
  return name.find("cef_standin4test") != std::string::npos ||
         name.find("cef_standin12browser_test") != std::string::npos;
}

TEST(ShippedRuntimeTest, ExportsTheApiAndNoTestEntryPoint) {
  const std::vector<std::string> shipped = ExportedNames(ExecutableFolder() + L"..\\libcef.dll");
  const std::vector<std::string> testing = ExportedNames(ExecutableFolder() + L"libcef.dll");
  ASSERT_FALSE(shipped.empty());
  for (const std::string& name : shipped) {
    EXPECT_EQ(0u, name.rfind("cef_", 0)) << name << ": the shipped runtime exports only the C API";
    EXPECT_FALSE(IsTestEntryPoint(name)) << name;
  }
  // The test build: the same API, and the test interface besides.
  for (const std::string& name : shipped)
    EXPECT_NE(testing.end(), std::find(testing.begin(), testing.end(), name)) << name;
  EXPECT_TRUE(std::any_of(testing.begin(), testing.end(), IsTestEntryPoint));
}

}  // namespace
