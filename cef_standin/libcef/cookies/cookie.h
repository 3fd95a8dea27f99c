// One stored cookie, in the canonical form the store keeps.
#ifndef CEF_STANDIN_LIBCEF_COOKIES_COOKIE_H_
#define CEF_STANDIN_LIBCEF_COOKIES_COOKIE_H_
#pragma once

#include <cstdint>
#include <string>

namespace cef_standin {
namespace net {

struct Cookie {
  std::string name;
  std::string value;
  // Lower case, without a leading dot.
  std::string domain;
  // True when the cookie goes to exactly |domain| (no Domain attribute).
  bool host_only = true;
  std::string path = "/";
  bool secure = false;
  bool httponly = false;
  // Session cookies (persistent false) end with the store unless it keeps
  // them on purpose.
  bool persistent = false;
  // Seconds since 1970-01-01 UTC.
  int64_t expires = 0;
  int64_t creation = 0;
  int64_t last_access = 0;

  bool IsExpiredAt(int64_t now) const { return persistent && expires <= now; }
  bool SameIdentity(const Cookie& other) const {
    return name == other.name && domain == other.domain && path == other.path && host_only == other.host_only;
  }
};

}  // namespace net
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_COOKIES_COOKIE_H_
