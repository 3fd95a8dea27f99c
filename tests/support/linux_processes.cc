/*
 * Finds and measures Linux processes from a Windows program under Wine by reading /proc through
 * the Z: drive. EngineProcessesOf picks the processes whose command line holds the profile name
 * for a Windows process id and adds their descendants; its pids can then go to ProcessorMs and
 * ProportionalMemoryMb. A process may end between those steps: its files then read as empty and it
 * adds nothing to the sums. EngineFoldersOf and OwnResidentMemoryMb ask Win32 instead.
 */
#include "tests/support/linux_processes.h"

#include <psapi.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

namespace test_support {

namespace {

const long kTicksPerSecond = 100;  // USER_HZ on Linux

// Read as the file comes: a process may end while it is read.
std::string ReadProcFile(int pid, const char* name) {
  const std::wstring path = L"Z:\\proc\\" + std::to_wstring(pid) + L"\\" + std::wstring(name, name + strlen(name));
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return std::string();
  std::string text;
  char buffer[4096];
  DWORD read = 0;
  // Files in /proc report no usable size, so this reads until nothing more comes.
  while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
    text.append(buffer, read);
  CloseHandle(file);
  return text;
}

std::vector<int> AllPids() {
  std::vector<int> pids;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(L"Z:\\proc\\*", &found);
  if (search == INVALID_HANDLE_VALUE)
    return pids;
  do {
    // _wtoi gives 0 for entries such as "self" or "meminfo", so only the numbered process folders
    // pass.
    const int pid = _wtoi(found.cFileName);
    if (pid > 0)
      pids.push_back(pid);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return pids;
}

// The fields of /proc/PID/stat after the command name, which may hold spaces.
std::vector<std::string> StatFields(int pid) {
  const std::string stat = ReadProcFile(pid, "stat");
  // The name may itself hold a parenthesis, so the last one counts: "7 (a) b) S 1" leaves the
  // fields S and 1.
  const size_t end_of_name = stat.rfind(')');
  std::vector<std::string> fields;
  if (end_of_name == std::string::npos)
    return fields;
  std::istringstream rest(stat.substr(end_of_name + 1));
  for (std::string field; rest >> field;)
    fields.push_back(field);
  return fields;  // fields[0] is the state, fields[1] the parent
}

}  // namespace

std::vector<int> EngineProcessesOf(DWORD windows_process_id) {
  // The closing underscore keeps process 12 from matching the profile of process 123.
  const std::string profile = "cef_standin_engine_" + std::to_string(windows_process_id) + "_";
  std::map<int, int> parents;
  std::vector<int> tree;
  for (int pid : AllPids()) {
    const std::vector<std::string> fields = StatFields(pid);
    if (fields.size() > 1)
      parents[pid] = std::stoi(fields[1]);
    // Arguments in cmdline are separated by NUL bytes, which std::string keeps, so the search
    // covers them all.
    if (ReadProcFile(pid, "cmdline").find(profile) != std::string::npos)
      tree.push_back(pid);
  }
  // Add descendants until none is new (renderers and helpers of the engine).
  for (bool grew = true; grew;) {
    grew = false;
    // The map runs in pid order and a child may have a lower pid than its parent. With 700 in the
    // tree, 900 its child and 500 the child of 900, the first pass adds 900 and the second adds
    // 500.
    for (const auto& entry : parents) {
      const bool parent_in = std::find(tree.begin(), tree.end(), entry.second) != tree.end();
      if (parent_in && std::find(tree.begin(), tree.end(), entry.first) == tree.end()) {
        tree.push_back(entry.first);
        grew = true;
      }
    }
  }
  return tree;
}

int EngineFoldersOf(DWORD windows_process_id) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring pattern =
      std::wstring(temp) + L"cef_standin_engine_" + std::to_wstring(windows_process_id) + L"_*";
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return 0;
  int count = 0;
  do {
    ++count;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return count;
}

double ProcessorMs(const std::vector<int>& pids) {
  double ticks = 0;
  for (int pid : pids) {
    const std::vector<std::string> fields = StatFields(pid);
    // Fields here start at the line's third, so the 14th is at index 11 and the 15th at index 12.
    if (fields.size() > 12)  // utime and stime are the 14th and 15th fields of the whole line
      ticks += std::stod(fields[11]) + std::stod(fields[12]);
  }
  // One tick is 10 ms, so 250 ticks give 2500.
  return ticks * 1000.0 / kTicksPerSecond;
}

double ProportionalMemoryMb(const std::vector<int>& pids) {
  double kilobytes = 0;
  for (int pid : pids) {
    std::istringstream lines(ReadProcFile(pid, "smaps_rollup"));
    for (std::string line; std::getline(lines, line);) {
      // The colon keeps out longer names such as Pss_Anon. stod skips the blanks and stops at the
      // unit, so "Pss: 2048 kB" adds 2048, or 2 MB in the result.
      if (line.compare(0, 4, "Pss:") == 0)
        kilobytes += std::stod(line.substr(4));
    }
  }
  return kilobytes / 1024.0;
}

double OwnResidentMemoryMb() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

}  // namespace test_support
