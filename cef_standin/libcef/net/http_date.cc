/*
 * Converts between the date texts of HTTP headers and seconds since 1970. Parse() splits the text
 * into tokens and gives each one to the first field still missing that it fits, so the order of
 * the parts may vary; FromCivil() then turns the fields into seconds. Format() does the reverse
 * with the same calendar arithmetic, in which years start in March so that a leap day comes last.
 */
#include "libcef/net/http_date.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace cef_standin {
namespace net {

namespace {

// Lower-case because MonthOf() compares lower-cased prefixes; Format() restores the capital.
const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                               "jul", "aug", "sep", "oct", "nov", "dec"};
const char* const kDays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};  // from 1970-01-01

// Cookie-date delimiters: everything but digits, letters and ':'.
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::string current;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Keeping ':' leaves a time in one token, while "09-Jun-21" falls apart into 09, Jun and 21.
    if (std::isalnum(u) || c == ':') {
      current.push_back(c);
    } else if (!current.empty()) {
      tokens.push_back(current);
      current.clear();
    }
  }
  if (!current.empty())
    tokens.push_back(current);
  return tokens;
}

bool AllDigits(const std::string& text) {
  if (text.empty())
    return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c)))
      return false;
  }
  return true;
}

bool ParseTime(const std::string& token, int* hour, int* minute, int* second) {
  int h = -1, m = -1, s = -1;
  char extra = 0;
  // The %c catches trailing characters: "10:18:14" converts three fields, "10:18:14x" four and is
  // refused. The outputs stay untouched on failure, so Parse() still sees the hour as missing.
  if (std::sscanf(token.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &extra) != 3)
    return false;
  *hour = h;
  *minute = m;
  *second = s;
  return true;
}

int MonthOf(const std::string& token) {
  if (token.size() < 3)
    return 0;
  // Three letters decide, so "June" and "Jun" both give 6, while a weekday such as "Mon" matches
  // nothing.
  std::string prefix;
  for (size_t i = 0; i < 3; ++i)
    prefix.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(token[i]))));
  for (int i = 0; i < 12; ++i) {
    if (prefix == kMonths[i])
      return i + 1;
  }
  return 0;
}

}  // namespace

int64_t HttpDate::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  // Days from the civil date (proleptic Gregorian), then seconds.
  const int64_t y = month <= 2 ? year - 1 : year;
  // Rounds down for negative years as well: -1 belongs to era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t year_of_era = y - era * 400;
  // Months count from March, so June is 3 and (153 * 3 + 2) / 5 = 92 days precede it; June 9 is
  // day 100.
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // For 1970-01-01 the era is 4 and the day of the era 135080: 584388 + 135080 - 719468 = 0.
  const int64_t days = era * 146097 + day_of_era - 719468;
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

bool HttpDate::Parse(const std::string& text, int64_t* seconds) {
  int hour = -1, minute = -1, second = -1, day = -1, month = 0, year = -1;
  for (const std::string& token : Tokens(text)) {
    if (hour < 0 && ParseTime(token, &hour, &minute, &second))
      continue;
    // The day is tried before the year, so in "09-Jun-21" the 09 becomes the day and the 21 is
    // left for the year. A four-digit 2021 is too long for a day.
    if (day < 0 && AllDigits(token) && token.size() <= 2) {
      day = std::atoi(token.c_str());
      continue;
    }
    if (month == 0 && (month = MonthOf(token)) != 0)
      continue;
    if (year < 0 && AllDigits(token) && token.size() >= 2 && token.size() <= 4)
      year = std::atoi(token.c_str());
  }
  if (hour < 0 || day < 0 || month == 0 || year < 0)
    return false;
  // Two-digit years pivot at 70: 94 means 1994, 21 means 2021. This must come before the range
  // check, which refuses years below 1601.
  if (year >= 70 && year <= 99)
    year += 1900;
  else if (year >= 0 && year <= 69)
    year += 2000;
  if (day < 1 || day > 31 || year < 1601 || hour > 23 || minute > 59 || second > 59)
    return false;
  *seconds = FromCivil(year, month, day, hour, minute, second);
  return true;
}

std::string HttpDate::Format(int64_t seconds) {
  // Rounds down so that |rest| is never negative: -1 gives day -1 and 86399 seconds, 23:59:59 on
  // the day before.
  int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const int64_t rest = seconds - days * 86400;
  const int weekday = static_cast<int>(((days % 7) + 7) % 7);
  // Civil date from days (inverse of FromCivil).
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t day_of_era = days - era * 146097;
  // Takes the leap days out before dividing. The last term keeps day 146096, the leap day that
  // ends an era, in year 399 instead of 400.
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Day 100 gives month 3 counted from March, which is June, and day 100 - 92 + 1 = 9.
  const int64_t mp = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
  char month_name[4] = {};
  std::memcpy(month_name, kMonths[month - 1], 3);
  month_name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(month_name[0])));
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[weekday], day,
                month_name, year, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                static_cast<int>(rest % 60));
  return buffer;
}

int64_t HttpDate::Now() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const int64_t ticks =
      (static_cast<int64_t>(now.dwHighDateTime) << 32) | static_cast<int64_t>(now.dwLowDateTime);
  return ticks / 10000000 - 11644473600LL;  // 100 ns ticks since 1601 to seconds since 1970
}

}  // namespace net
}  // namespace cef_standin
