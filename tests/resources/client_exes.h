// The two builds of client.exe that the resource and header checks read: the x86_64 build
// beside the test program, and the shipped i686 build named by the CMake cache variable
// CLIENT32_EXE.
#ifndef MORNIX_TESTS_RESOURCES_CLIENT_EXES_H_
#define MORNIX_TESTS_RESOURCES_CLIENT_EXES_H_

#include <cstdint>
#include <ostream>
#include <string>

enum class ClientBuild { kBesideTest, kShipped };

struct ClientExe {
  const char* label;  // test name suffix
  ClientBuild build;
  uint16_t machine;         // IMAGE_FILE_MACHINE_*
  uint16_t optional_magic;  // 0x10b PE32, 0x20b PE32+
};

inline constexpr ClientExe kClientExes[] = {
    {"x86_64", ClientBuild::kBesideTest, 0x8664, 0x20b},
    {"shipped_i686", ClientBuild::kShipped, 0x014c, 0x10b},
};

inline std::ostream& operator<<(std::ostream& out, const ClientExe& exe) {
  return out << exe.label;
}

// Windows path of the build's client.exe; empty for the shipped build when CLIENT32_EXE
// was configured empty (the shipped build is then not checked).
std::wstring ClientExePath(ClientBuild build);

// A Unix path (as CMake knows it) as Wine's Windows path: "/a/b" -> "Z:\a\b".
std::wstring WindowsPathFromBuildPath(const std::string& utf8_path);

std::string Utf8(const std::wstring& text);

// ASCII letters lowered: DLL and section names compare without case.
std::string Lower(std::string text);

#endif  // MORNIX_TESTS_RESOURCES_CLIENT_EXES_H_
