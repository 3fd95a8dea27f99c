// cef_time_t conversions, through the Win32 FILETIME/SYSTEMTIME functions.
#include <windows.h>

#include "include/internal/cef_time.h"

namespace {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr long long kEpochDelta = 116444736000000000LL;

// Fails without writing |units| when the fields form no valid date, such as month 13.
// SystemTimeToFileTime ignores the day of the week, so a wrong one does no harm.
bool ToFileTimeUnits(const cef_time_t* t, long long* units) {
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(t->year);
  st.wMonth = static_cast<WORD>(t->month);
  st.wDayOfWeek = static_cast<WORD>(t->day_of_week);
  st.wDay = static_cast<WORD>(t->day_of_month);
  st.wHour = static_cast<WORD>(t->hour);
  st.wMinute = static_cast<WORD>(t->minute);
  st.wSecond = static_cast<WORD>(t->second);
  st.wMilliseconds = static_cast<WORD>(t->millisecond);
  FILETIME ft;
  if (!SystemTimeToFileTime(&st, &ft))
    return false;
  *units = (static_cast<long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return true;
}

bool FromFileTimeUnits(long long units, cef_time_t* t) {
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(units & 0xFFFFFFFF);
  ft.dwHighDateTime = static_cast<DWORD>(units >> 32);
  SYSTEMTIME st;
  // Negative units would lie before 1601, where FILETIME starts. |t| is written only after both
  // checks pass.
  if (units < 0 || !FileTimeToSystemTime(&ft, &st))
    return false;
  t->year = st.wYear;
  t->month = st.wMonth;
  t->day_of_week = st.wDayOfWeek;
  t->day_of_month = st.wDay;
  t->hour = st.wHour;
  t->minute = st.wMinute;
  t->second = st.wSecond;
  t->millisecond = st.wMilliseconds;
  return true;
}

}  // namespace

extern "C" {

// A second is 10,000,000 units: one second past the epoch is 116444736010000000, less kEpochDelta
// leaves 10000000, and the division gives 1. Milliseconds are lost in the integer division.
CEF_EXPORT int cef_time_to_timet(const cef_time_t* cef_time, time_t* time) {
  long long units;
  if (!cef_time || !time || !ToFileTimeUnits(cef_time, &units))
    return 0;
  *time = static_cast<time_t>((units - kEpochDelta) / 10000000LL);
  return 1;
}

CEF_EXPORT int cef_time_from_timet(time_t time, cef_time_t* cef_time) {
  if (!cef_time)
    return 0;
  // Times before 1970 work as well: -1 becomes 1969-12-31 23:59:59.
  return FromFileTimeUnits(static_cast<long long>(time) * 10000000LL + kEpochDelta, cef_time);
}

// Keeps the fraction that cef_time_to_timet drops: 15000000 units past the epoch give 1.5.
CEF_EXPORT int cef_time_to_doublet(const cef_time_t* cef_time, double* time) {
  long long units;
  if (!cef_time || !time || !ToFileTimeUnits(cef_time, &units))
    return 0;
  *time = static_cast<double>(units - kEpochDelta) / 1e7;
  return 1;
}

CEF_EXPORT int cef_time_from_doublet(double time, cef_time_t* cef_time) {
  if (!cef_time)
    return 0;
  // Scaling comes before the cast so that the fraction survives: 1.25 becomes 12500000 units, or 1
  // second and 250 milliseconds.
  return FromFileTimeUnits(static_cast<long long>(time * 1e7) + kEpochDelta, cef_time);
}

CEF_EXPORT int cef_time_now(cef_time_t* cef_time) {
  if (!cef_time)
    return 0;
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  // The system time is UTC and already counted from 1601, so kEpochDelta is not added.
  return FromFileTimeUnits((static_cast<long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, cef_time);
}

// Positive when |cef_time2| is the later one. 10000 units make a millisecond, so times one second
// apart give 1000.
CEF_EXPORT int cef_time_delta(const cef_time_t* cef_time1, const cef_time_t* cef_time2, long long* delta) {
  long long units1, units2;
  if (!cef_time1 || !cef_time2 || !delta || !ToFileTimeUnits(cef_time1, &units1) ||
      !ToFileTimeUnits(cef_time2, &units2))
    return 0;
  *delta = (units2 - units1) / 10000;
  return 1;
}

}  // extern "C"
