// Dates of HTTP headers (Expires, Date), read as leniently as browsers read
// cookie dates: "Wed, 09 Jun 2021 10:18:14 GMT", "Wednesday, 09-Jun-21
// 10:18:14 GMT", "Wed Jun  9 10:18:14 2021".
#ifndef CEF_STANDIN_LIBCEF_NET_HTTP_DATE_H_
#define CEF_STANDIN_LIBCEF_NET_HTTP_DATE_H_
#pragma once

#include <cstdint>
#include <string>

namespace cef_standin {
namespace net {

class HttpDate {
 public:
  // Seconds since 1970-01-01 UTC; false when the text is not a date.
  static bool Parse(const std::string& text, int64_t* seconds);
  // "Wed, 09 Jun 2021 10:18:14 GMT".
  static std::string Format(int64_t seconds);
  // Seconds since 1970-01-01 UTC, from the system clock.
  static int64_t Now();
  static int64_t FromCivil(int year, int month, int day, int hour, int minute, int second);
};

}  // namespace net
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_NET_HTTP_DATE_H_
