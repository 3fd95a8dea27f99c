#ifndef MORNIX_SRC_BROWSER_URL_ORIGIN_H_
#define MORNIX_SRC_BROWSER_URL_ORIGIN_H_

#include <string>

// True when both URLs parse and share scheme and host (compared without regard to case) and
// port (the scheme's default when none is named).
bool IsSameOrigin(const std::string& url, const std::string& other_url);

#endif  // MORNIX_SRC_BROWSER_URL_ORIGIN_H_
