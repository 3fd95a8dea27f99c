// The runtime a person runs (bin/libcef.dll, beside client.exe) exports the CEF API and nothing
// of the test interface; the test build beside the tests (bin/testing/) has both. The export
// tables are read from the files themselves.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

using cef_standin_test::ProgramDirectory;

// The file offset of |rva| in the image |file| (its section table), 0 when outside every section.
size_t OffsetOf(const std::vector<char>& file, const IMAGE_NT_HEADERS* headers, DWORD rva) {
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(headers);
  for (WORD i = 0; i < headers->FileHeader.NumberOfSections; ++i, ++section) {
    const DWORD size = std::max(section->SizeOfRawData, section->Misc.VirtualSize);
    if (rva >= section->VirtualAddress && rva < section->VirtualAddress + size) {
      const size_t offset = rva - section->VirtualAddress + section->PointerToRawData;
      return offset < file.size() ? offset : 0;
    }
  }
  return 0;
}

std::vector<char> ReadFileBytes(const std::wstring& path) {
  std::vector<char> bytes;
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return bytes;
  LARGE_INTEGER size = {};
  DWORD read = 0;
  if (GetFileSizeEx(file, &size) && size.QuadPart < (1LL << 30)) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size())
      bytes.clear();
  }
  CloseHandle(file);
  return bytes;
}

// The names a DLL exports; empty when the file is missing or no PE image of this machine.
std::vector<std::string> ExportedNames(const std::wstring& path) {
  const std::vector<char> file = ReadFileBytes(path);
  std::vector<std::string> names;
  if (file.size() < sizeof(IMAGE_DOS_HEADER))
    return names;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(file.data());
  if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0 ||
      static_cast<size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS) > file.size())
    return names;
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(file.data() + dos->e_lfanew);
  if (headers->Signature != IMAGE_NT_SIGNATURE)
    return names;
  const IMAGE_DATA_DIRECTORY& directory = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  const size_t exports_at = OffsetOf(file, headers, directory.VirtualAddress);
  if (directory.Size == 0 || exports_at == 0 || exports_at + sizeof(IMAGE_EXPORT_DIRECTORY) > file.size())
    return names;
  const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(file.data() + exports_at);
  const size_t table_at = OffsetOf(file, headers, exports->AddressOfNames);
  for (DWORD i = 0; table_at != 0 && i < exports->NumberOfNames; ++i) {
    if (table_at + (i + 1) * sizeof(DWORD) > file.size())
      break;
    DWORD name_rva = 0;
    std::memcpy(&name_rva, file.data() + table_at + i * sizeof(DWORD), sizeof(name_rva));
    const size_t name_at = OffsetOf(file, headers, name_rva);
    if (name_at != 0)
      names.emplace_back(file.data() + name_at, strnlen(file.data() + name_at, file.size() - name_at));
  }
  return names;
}

bool IsTestEntryPoint(const std::string& name) {
  // The test interface is C++ in cef_standin::test and cef_standin::browser_test.
  return name.find("cef_standin4test") != std::string::npos ||
         name.find("cef_standin12browser_test") != std::string::npos;
}

TEST(ShippedRuntimeTest, ExportsTheApiAndNoTestEntryPoint) {
  const std::vector<std::string> shipped = ExportedNames(ProgramDirectory() + L"..\\libcef.dll");
  const std::vector<std::string> testing = ExportedNames(ProgramDirectory() + L"libcef.dll");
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
