// Runs a program of the build as a child process and collects its result: the runtime tests'
// names for the shared support in tests/support/.
#ifndef CEF_STANDIN_TESTS_CHILD_PROCESS_H_
#define CEF_STANDIN_TESTS_CHILD_PROCESS_H_

#include <string>
#include <vector>

namespace cef_standin_test {

struct ChildResult {
  bool started = false;
  bool finished = false;  // within the deadline
  unsigned long exit_code = 0;
  std::string output;  // stdout and stderr
};

// The directory of the running test program, with a trailing backslash.
std::wstring ProgramDirectory();

// Runs |program| with |arguments| and CEF_STANDIN_REPORT set to
// |report_file| (when not empty); waits up to 60 s.
ChildResult RunChild(const std::wstring& program, const std::wstring& arguments, const std::wstring& report_file);

// A new empty file in the temporary folder.
std::wstring TemporaryFile(const wchar_t* prefix);

// The lines of a UTF-8 text file.
std::vector<std::string> ReadLines(const std::wstring& path);

}  // namespace cef_standin_test

#endif  // CEF_STANDIN_TESTS_CHILD_PROCESS_H_
