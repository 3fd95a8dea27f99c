/*
 * Wraps the shared test support in the runtime tests' own names: paths, line reading, and a child
 * process run whose result is copied into ChildResult.
 */
#include "child_process.h"

#include <windows.h>

#include "tests/support/child_process.h"
#include "tests/support/files.h"

namespace cef_standin_test {

std::wstring ProgramDirectory() {
  return test_support::ExecutableFolder();
}

std::wstring TemporaryFile(const wchar_t* prefix) {
  wchar_t directory[MAX_PATH];
  wchar_t path[MAX_PATH];
  GetTempPathW(MAX_PATH, directory);
  // With 0 as the number the system finds an unused name and creates the file, which reserves it;
  // deleting it is left to the caller.
  GetTempFileNameW(directory, prefix, 0, path);
  return path;
}

std::vector<std::string> ReadLines(const std::wstring& path) {
  std::vector<std::string> lines;
  const std::string text = test_support::ReadFileBytes(path);
  // "a\r\n\r\nb\n" gives "a", "" and "b": blank lines are kept, but the final newline does not add
  // an empty line.
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();  // read as a text file is
    lines.push_back(line);
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

ChildResult RunChild(const std::wstring& program, const std::wstring& arguments, const std::wstring& report_file) {
  test_support::Environment environment;
  // An empty report_file adds no variable to the environment passed on.
  if (!report_file.empty())
    environment.emplace_back(L"CEF_STANDIN_REPORT", report_file);
  const test_support::ProcessResult run =
      test_support::RunProcess(program, arguments, environment, 60000, /*capture_output=*/true);
  ChildResult result;
  result.started = run.started;
  result.finished = run.finished;
  result.exit_code = run.exit_code;
  result.output = run.output;
  return result;
}

}  // namespace cef_standin_test
