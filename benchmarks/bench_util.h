#ifndef MORNIX_BENCHMARKS_BENCH_UTIL_H_
#define MORNIX_BENCHMARKS_BENCH_UTIL_H_

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// Set by engine_alone.exe on a page window once it has drawn a picture of its page. A window of
// another process cannot be asked whether its WM_PAINT is done, and under Wine a new window shows
// whatever the screen held before it (often the opener's page) until it paints.
constexpr wchar_t kPaintedProperty[] = L"engine_alone.painted";

// Only differences between two calls mean anything, as the counter's zero point is arbitrary.
inline double NowMs() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Sorts its own copy; an even count gives the upper middle, so 1, 2, 3, 4 yields 3.
inline double Median(std::vector<double> samples) {
  if (samples.empty())
    return 0;
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// One row of the report: the measured figure beside its floor from the same run.
inline void PrintRow(const char* what, double measured, double floor, const char* unit) {
  // A floor of zero or less prints ratio 0 instead of dividing.
  const double ratio = floor > 0 ? measured / floor : 0;
  std::printf("%-44s %10.3f %-3s  floor %10.3f %-3s  ratio %5.2fx\n", what, measured, unit, floor, unit, ratio);
  std::fflush(stdout);
}

}  // namespace bench

#endif  // MORNIX_BENCHMARKS_BENCH_UTIL_H_
