#ifndef MORNIX_TESTS_SUPPORT_LINUX_PROCESSES_H_
#define MORNIX_TESTS_SUPPORT_LINUX_PROCESSES_H_

#include <windows.h>

#include <vector>

namespace test_support {

// The engine of a program runs as Linux processes that Win32 cannot see; they are read from
// /proc (Wine's Z: drive). The engine of a program is the process tree whose command line names
// the profile folder the runtime made for that program's process id.
std::vector<int> EngineProcessesOf(DWORD windows_process_id);

// Processor time (user + system) the processes have used so far, in milliseconds.
double ProcessorMs(const std::vector<int>& pids);

// The program's engine profile folders still in the temporary folder.
int EngineFoldersOf(DWORD windows_process_id);

// Their proportional resident memory (shared pages split between sharers), in megabytes.
double ProportionalMemoryMb(const std::vector<int>& pids);

// The resident memory of this process, in megabytes.
double OwnResidentMemoryMb();

}  // namespace test_support

#endif  // MORNIX_TESTS_SUPPORT_LINUX_PROCESSES_H_
