#include "libcef/process/timeline.h"

#include <windows.h>

#include <cstdio>
#include <mutex>

#include "libcef/process/runtime_observer.h"

namespace cef_standin {

namespace {

struct TimelineFile {
  HANDLE file = INVALID_HANDLE_VALUE;
  double started_ms = 0;  // the process's start on the clock of NowMs()
  // Under Wine appending writes of several threads can interleave inside a line: one at a time.
  std::mutex writing;
};

// Milliseconds from the process's creation to now, by the system clock (once, to place the start).
double MsSinceProcessCreation() {
  FILETIME created, exited, kernel, user, now;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
    return 0;
  GetSystemTimeAsFileTime(&now);
  auto ticks = [](const FILETIME& time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  const unsigned long long from = ticks(created), to = ticks(now);
  return to > from ? static_cast<double>(to - from) / 10000.0 : 0;
}

TimelineFile& File() {
  static TimelineFile timeline;
  static std::once_flag opened;
  std::call_once(opened, [] {
    RuntimeObserver* observer = RuntimeObserver::Get();
    const std::wstring path = observer ? observer->TimelineFile() : std::wstring();
    if (path.empty())
      return;
    timeline.file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    timeline.started_ms = Timeline::NowMs() - MsSinceProcessCreation();
  });
  return timeline;
}

}  // namespace

bool Timeline::On() {
  return File().file != INVALID_HANDLE_VALUE;
}

double Timeline::NowMs() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Timeline::Mark(const std::string& what) {
  TimelineFile& timeline = File();
  if (timeline.file == INVALID_HANDLE_VALUE)
    return;
  char head[64];
  std::snprintf(head, sizeof(head), "%lu\t%.1f\t%lu\t", GetCurrentProcessId(), NowMs() - timeline.started_ms,
                GetCurrentThreadId());
  std::string line = head + what;
  for (char& c : line) {
    if (c == '\n' || c == '\r')
      c = ' ';
  }
  line.push_back('\n');
  DWORD written = 0;
  std::lock_guard<std::mutex> lock(timeline.writing);
  WriteFile(timeline.file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);  // a lost line is no harm
}

}  // namespace cef_standin
