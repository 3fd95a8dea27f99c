// The executable as a process: sub-process runs and a runtime of another API version.
#include <gtest/gtest.h>

#include <string>

#include "cef_standin/test_api.h"
#include "tests/support/test_support.h"

namespace {

namespace runtime = cef_standin::test;
using test_support::ExecutableFolder;

struct SubProcessCase {
  const wchar_t* type;
  DWORD exit_code;
};

TEST(EntryTest, SubProcessRunsEndWithTheRuntimesCodeAndProcessTheSwitch) {
  const SubProcessCase cases[] = {
      {L"renderer", runtime::kExitRenderer},
      {L"gpu-process", runtime::kExitGpuProcess},
      {L"utility", runtime::kExitUtility},
      {L"no-such-type", runtime::kExitUnknownProcessType},
  };
  const std::wstring folder = test_support::MakeTempFolder(L"entry");
  for (const SubProcessCase& c : cases) {
    const std::wstring report = folder + L"\\" + c.type + L".txt";
    const test_support::ProcessResult result = test_support::RunProcess(
        ExecutableFolder() + L"client.exe", std::wstring(L"--type=") + c.type, {{L"CEF_STANDIN_REPORT", report}});
    ASSERT_TRUE(result.finished) << c.type;
    EXPECT_EQ(result.exit_code, c.exit_code) << c.type;
    const std::string record = test_support::ReadFileBytes(report);
    EXPECT_NE(record.find("--no-proxy-server"), std::string::npos) << c.type << ": " << record;
    EXPECT_NE(record.find("schemes=client:standard"), std::string::npos) << c.type << ": " << record;
  }
  test_support::RemoveTree(folder);
}

TEST(EntryTest, FailedInitialisationEndsWithNonZeroCodeAndNoWindow) {
  test_support::ChildProcess child;
  ASSERT_TRUE(child.Start(ExecutableFolder() + L"client.exe", L"", {{L"CEF_STANDIN_FAIL_INITIALIZE", L"1"}}));
  DWORD exit_code = 0;
  ASSERT_TRUE(child.WaitForExit(20000, &exit_code));
  EXPECT_NE(exit_code, 0u);
  EXPECT_NE(exit_code, static_cast<DWORD>(runtime::kExitFatal));  // A clean end, not a crash.
}

TEST(EntryTest, RuntimeOfAnotherApiVersionEndsTheProcessAtOnce) {
  // The other runtime sits in its own folder; a copy of the program beside it loads it.
  const std::wstring folder = ExecutableFolder() + L"mismatch\\";
  const std::wstring program = folder + L"client.exe";
  ASSERT_TRUE(CopyFileW((ExecutableFolder() + L"client.exe").c_str(), program.c_str(), FALSE));
  test_support::ChildProcess child;
  ASSERT_TRUE(child.Start(program, L""));
  DWORD exit_code = 1;
  ASSERT_TRUE(child.WaitForExit(20000, &exit_code));
  EXPECT_EQ(exit_code, 0u);
  DeleteFileW(program.c_str());
}

}  // namespace
