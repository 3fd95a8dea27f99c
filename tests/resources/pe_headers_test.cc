// Static checks of the executables' PE headers, read from the files: the shipped one is a
// 32-bit GUI program; both export the sandbox entry points, carry their resources and need
// no DLL beyond Windows' own and libcef.dll.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "client_exes.h"
#include "tests/support/pe_file.h"

namespace {

// DLLs that come with Windows and that a MinGW-built GUI program may import.
bool IsSystemDll(const std::string& lower_name) {
  static const std::set<std::string> kSystem = {
      "kernel32.dll", "user32.dll",   "gdi32.dll",    "shell32.dll",  "advapi32.dll", "msvcrt.dll",
      "ucrtbase.dll", "ole32.dll",    "oleaut32.dll", "comctl32.dll", "comdlg32.dll", "shlwapi.dll",
      "version.dll",  "winmm.dll",    "ws2_32.dll",   "dbghelp.dll",  "psapi.dll",    "uxtheme.dll",
      "dwmapi.dll",   "imm32.dll",    "ntdll.dll",    "userenv.dll",  "crypt32.dll",  "secur32.dll",
      "bcrypt.dll",   "setupapi.dll", "winspool.drv", "wtsapi32.dll", "powrprof.dll", "shcore.dll"};
  return kSystem.count(lower_name) > 0 || lower_name.rfind("api-ms-win-", 0) == 0;
}

class ClientPeHeadersTest : public ::testing::TestWithParam<ClientExe> {
 protected:
  void SetUp() override {
    path_ = ClientExePath(GetParam().build);
    if (path_.empty())
      GTEST_SKIP() << "CLIENT32_EXE is empty: the shipped build is not checked";
    std::string error;
    const std::vector<unsigned char> bytes = ReadWholeFile(path_, &error);
    ASSERT_FALSE(bytes.empty()) << Utf8(path_) << ": " << error << " (build it first: presets win32 and win64)";
    auto parsed = ParsePeFile(bytes, &error);
    ASSERT_TRUE(parsed.has_value()) << Utf8(path_) << ": " << error;
    pe_ = *parsed;
  }

  std::wstring path_;
  PeFile pe_;
};

TEST_P(ClientPeHeadersTest, MachineAndGuiSubsystem) {
  EXPECT_EQ(pe_.machine, GetParam().machine);
  EXPECT_EQ(pe_.optional_magic, GetParam().optional_magic);
  EXPECT_EQ(pe_.subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
  EXPECT_TRUE(pe_.characteristics & IMAGE_FILE_EXECUTABLE_IMAGE);
  EXPECT_FALSE(pe_.characteristics & IMAGE_FILE_DLL);
  EXPECT_TRUE(pe_.has_resource_directory);
}

TEST_P(ClientPeHeadersTest, ExportsTheSandboxEntryPoints) {
  EXPECT_THAT(pe_.exported_names, ::testing::IsSupersetOf({"IsSandboxedProcess", "GetHandleVerifier"}));
}

TEST_P(ClientPeHeadersTest, ImportsOnlySystemDllsAndLibcef) {
  bool libcef = false;
  for (const std::string& dll : pe_.imported_dlls) {
    const std::string name = Lower(dll);
    if (name == "libcef.dll") {
      libcef = true;
      continue;
    }
    // The C++ and GCC run-times are linked in, never shipped beside the program.
    EXPECT_TRUE(IsSystemDll(name)) << dll << " is neither a Windows DLL nor libcef.dll";
  }
  EXPECT_TRUE(libcef) << "the browser runtime libcef.dll is not imported";
}

INSTANTIATE_TEST_SUITE_P(Builds, ClientPeHeadersTest, ::testing::ValuesIn(kClientExes), [](const auto& p) {
  return std::string(p.param.label);
});

}  // namespace
