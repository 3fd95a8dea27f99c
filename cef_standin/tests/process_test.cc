// Sub-processes, the API-hash check and fatal logging, through the probe
// program run as a child process.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "cef_standin/test_api.h"
#include "child_process.h"

namespace cef_standin_test {
namespace {

using namespace cef_standin::test;

// The file name is appended directly, so ProgramDirectory has to end with a separator.
std::wstring Probe() {
  return ProgramDirectory() + L"standin_probe.exe";
}

// The field |key| of a report record, or "<missing>".
std::string Field(const std::string& record, const std::string& key) {
  // A record is a row of key=value fields separated by tabs. The key counts only at the start of
  // the record or right after a tab, so the "type=" inside "--type=renderer" is not taken for a
  // field.
  size_t start = record.find(key + "=");
  if (start == std::string::npos || (start > 0 && record[start - 1] != '\t'))
    return "<missing>";
  start += key.size() + 1;
  // For the last field there is no further tab. find then gives npos, and substr cuts the
  // oversized length to the end of the record.
  return record.substr(start, record.find('\t', start) - start);
}

struct SubProcessCase {
  const wchar_t* type;
  unsigned long exit_code;
  // Null where there is nothing more to look for; the check is then skipped.
  const char* extra;  // a field that the type's job adds, if any
};

// Runs the probe once per type and compares both its exit code and the single record it leaves in
// the report file.
TEST(ProcessTest, EachProcessTypeRunsItsJobAndEndsWithItsExitCode) {
  const SubProcessCase cases[] = {
      {L"renderer", kExitRenderer, "render_process_handler=yes"},
      {L"gpu-process", kExitGpuProcess, nullptr},
      {L"utility", kExitUtility, nullptr},
      {L"no-such-type", kExitUnknownProcessType, nullptr},
  };
  for (const SubProcessCase& c : cases) {
    std::string type = CefString(c.type).ToString();
    SCOPED_TRACE(type);
    // A new file for each case, so the check for exactly one line is not upset by the record of
    // the case before.
    std::wstring report = TemporaryFile(L"rep");
    ChildResult child = RunChild(Probe(), std::wstring(L"--type=") + c.type + L" --lang=zh-CN", report);
    ASSERT_TRUE(child.started && child.finished);
    EXPECT_EQ(c.exit_code, child.exit_code) << child.output;
    auto lines = ReadLines(report);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(type, Field(lines[0], "type"));
    std::string command_line = Field(lines[0], "command_line");
    EXPECT_NE(std::string::npos, command_line.find("--type=" + type)) << command_line;
    EXPECT_NE(std::string::npos, command_line.find("--lang=zh-CN")) << command_line;
    // This switch is not among the arguments passed above. The probe's
    // OnBeforeCommandLineProcessing adds it, so finding it shows that the callback ran in the
    // child.
    EXPECT_NE(std::string::npos, command_line.find("--no-proxy-server")) << command_line;
    EXPECT_EQ("client:standard", Field(lines[0], "schemes"));
    if (c.extra) {
      // The leading tab ties the match to the start of a field.
      EXPECT_NE(std::string::npos, lines[0].find(std::string("\t") + c.extra));
    }
    DeleteFileW(report.c_str());
  }
}

// Without --type the probe gets -1 from CefExecuteProcess and turns it into exit code 0, yet a
// record of type "browser" must still be written.
TEST(ProcessTest, BrowserProcessReportsAndGoesOn) {
  std::wstring report = TemporaryFile(L"rep");
  ChildResult child = RunChild(Probe(), L"--some-switch", report);
  ASSERT_TRUE(child.started && child.finished);
  EXPECT_EQ(0u, child.exit_code) << child.output;
  auto lines = ReadLines(report);
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("browser", Field(lines[0], "type"));
  EXPECT_NE(std::string::npos, Field(lines[0], "command_line").find("--no-proxy-server"));
  DeleteFileW(report.c_str());
}

TEST(ProcessTest, RuntimeOfAnotherApiVersionIsRefused) {
  ChildResult matching = RunChild(Probe(), L"--probe=api-hash", L"");
  ASSERT_TRUE(matching.started && matching.finished);
  // 100 + 1 + 2 + 4: a command line object was made, CefExecuteProcess gave -1, which is not zero,
  // and CefInitialize succeeded.
  EXPECT_EQ(107u, matching.exit_code) << matching.output;

  ChildResult mismatched = RunChild(ProgramDirectory() + L"mismatch\\standin_probe.exe", L"--probe=api-hash", L"");
  ASSERT_TRUE(mismatched.started && mismatched.finished);
  // No command line object, CefExecuteProcess 0, CefInitialize false.
  EXPECT_EQ(100u, mismatched.exit_code) << mismatched.output;
}

// The probe logs once before CefInitialize and once after it with logging disabled, then fails a
// CHECK. Only the first line and the CHECK may appear, and the exit code must be kExitFatal, not
// the 2 that the probe would return if it ran on.
TEST(ProcessTest, FatalCheckIsWrittenWithItsPositionAndEndsTheProcess) {
  ChildResult child = RunChild(Probe(), L"--probe=log", L"");
  ASSERT_TRUE(child.started && child.finished);
  EXPECT_EQ(static_cast<unsigned long>(kExitFatal), child.exit_code);
  EXPECT_NE(std::string::npos, child.output.find("visible-before-init")) << child.output;
  EXPECT_EQ(std::string::npos, child.output.find("hidden-while-disabled")) << child.output;
  EXPECT_NE(std::string::npos, child.output.find("Check failed: false. fatal-still-written")) << child.output;
  // Stops at the bracket, so the test does not depend on the line of the CHECK in the probe.
  EXPECT_NE(std::string::npos, child.output.find("standin_probe.cc(")) << child.output;
}

}  // namespace
}  // namespace cef_standin_test
