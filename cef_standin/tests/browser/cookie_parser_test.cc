// Set-Cookie headers read for the URL that sent them, and cookie dates.
#include <gtest/gtest.h>

#include "libcef/net/http_date.h"
#include "libcef/net/set_cookie_parser.h"

namespace cef_standin {
namespace net {
namespace {

// Checks Set-Cookie parsing, cookie matching and cookie dates with fixed inputs, mostly from
// tables. The current time is passed to the parser as this constant, so a Max-Age of 60 must give
// exactly 1700000060 whenever the test runs. The header table covers what the parser takes from
// the URL when the header leaves it out, and what it refuses. The matching rules and the dates are
// tested apart from it, without a store.
constexpr int64_t kNow = 1700000000;  // 2023-11-14 22:13:20 UTC

struct ParseCase {
  const char* header;
  const wchar_t* url;
  // When this is false the fields after it are placeholders that the test does not compare.
  bool accepted;
  const char* name;
  const char* value;
  const char* domain;
  bool host_only;
  const char* path;
  bool persistent;
  int64_t expires;
  bool secure;
  bool httponly;
};

const ParseCase kCases[] = {
    {"sid=abc", L"http://www.shop.com/account/Login", true, "sid", "abc", "www.shop.com", true, "/account",
     false, 0, false, false},
    {" sid = a b ; Path=/; HttpOnly", L"http://h/x", true, "sid", "a b", "h", true, "/", false, 0, false, true},
    {"k=v; Domain=.Shop.com; Secure", L"https://www.shop.com/", true, "k", "v", "shop.com", false, "/", false,
     0, true, false},
    {"k=v; Domain=evil.com", L"http://www.shop.com/", false, "", "", "", false, "", false, 0, false, false},
    {"k=v; Domain=com", L"http://www.shop.com/", false, "", "", "", false, "", false, 0, false, false},
    {"k=v; Domain=hop.com", L"http://www.shop.com/", false, "", "", "", false, "", false, 0, false, false},
    {"k=v; Max-Age=60", L"http://h/", true, "k", "v", "h", true, "/", true, kNow + 60, false, false},
    {"k=v; Max-Age=0", L"http://h/", true, "k", "v", "h", true, "/", true, 0, false, false},
    {"k=v; Max-Age=60; Expires=Wed, 09 Jun 2021 10:18:14 GMT", L"http://h/", true, "k", "v", "h", true, "/",
     true, kNow + 60, false, false},
    {"k=v; Expires=Wed, 09 Jun 2021 10:18:14 GMT", L"http://h/", true, "k", "v", "h", true, "/", true,
     1623233894, false, false},
    {"k=v; Expires=garbage", L"http://h/", true, "k", "v", "h", true, "/", false, 0, false, false},
    {"k=v; Path=relative", L"http://h/a/b", true, "k", "v", "h", true, "/a", false, 0, false, false},
    {"justvalue", L"http://h/", true, "", "justvalue", "h", true, "/", false, 0, false, false},
    {"=", L"http://h/", false, "", "", "", false, "", false, 0, false, false},
    {"k=v\x01", L"http://h/", false, "", "", "", false, "", false, 0, false, false},
    {"k=v", L"about:blank", false, "", "", "", false, "", false, 0, false, false},
};

TEST(SetCookieParserTest, ReadsHeadersForTheirUrl) {
  for (const ParseCase& c : kCases) {
    SCOPED_TRACE(c.header);
    Cookie cookie;
    // ASSERT, since after a wrong verdict the fields below would mean nothing; it ends the whole
    // test, not just this row.
    ASSERT_EQ(c.accepted, SetCookieParser::Parse(c.header, Url::Parse(c.url), kNow, &cookie));
    if (!c.accepted)
      continue;
    EXPECT_EQ(c.name, cookie.name);
    EXPECT_EQ(c.value, cookie.value);
    EXPECT_EQ(c.domain, cookie.domain);
    EXPECT_EQ(c.host_only, cookie.host_only);
    EXPECT_EQ(c.path, cookie.path);
    EXPECT_EQ(c.persistent, cookie.persistent);
    EXPECT_EQ(c.expires, cookie.expires);
    EXPECT_EQ(c.secure, cookie.secure);
    EXPECT_EQ(c.httponly, cookie.httponly);
  }
}

TEST(SetCookieParserTest, MatchesDomainsAndPaths) {
  Cookie domain_cookie;
  domain_cookie.domain = "shop.com";
  domain_cookie.host_only = false;
  EXPECT_TRUE(SetCookieParser::DomainMatches(domain_cookie, "shop.com"));
  EXPECT_TRUE(SetCookieParser::DomainMatches(domain_cookie, "www.shop.com"));
  EXPECT_FALSE(SetCookieParser::DomainMatches(domain_cookie, "myshop.com"));
  domain_cookie.host_only = true;
  EXPECT_FALSE(SetCookieParser::DomainMatches(domain_cookie, "www.shop.com"));

  EXPECT_TRUE(SetCookieParser::PathMatches("/", "/anything"));
  EXPECT_TRUE(SetCookieParser::PathMatches("/account", "/account"));
  EXPECT_TRUE(SetCookieParser::PathMatches("/account", "/account/Login"));
  // A path prefix counts only up to a slash: /account covers /account/Login but not /accounting.
  EXPECT_FALSE(SetCookieParser::PathMatches("/account", "/accounting"));
  EXPECT_FALSE(SetCookieParser::PathMatches("/account/", "/account"));
}

struct DateCase {
  const char* text;
  bool valid;
  int64_t seconds;
};

// The first three rows write the same moment in three date styles, one with the two-digit year 21
// read as 2021. The last valid row is the final second of the year 9999.
const DateCase kDates[] = {
    {"Wed, 09 Jun 2021 10:18:14 GMT", true, 1623233894},
    {"Wednesday, 09-Jun-21 10:18:14 GMT", true, 1623233894},
    {"Wed Jun  9 10:18:14 2021", true, 1623233894},
    {"Thu, 01 Jan 1970 00:00:00 GMT", true, 0},
    {"Fri, 31 Dec 9999 23:59:59 GMT", true, 253402300799LL},
    {"Wed, 32 Jun 2021 10:18:14 GMT", false, 0},
    {"Wed, 09 Foo 2021 10:18:14 GMT", false, 0},
    {"", false, 0},
};

TEST(HttpDateTest, ParsesCookieDates) {
  for (const DateCase& c : kDates) {
    SCOPED_TRACE(c.text);
    // Starts at -1 so that the 1970 row, whose answer is 0, cannot pass with an output that was
    // never written.
    int64_t seconds = -1;
    ASSERT_EQ(c.valid, HttpDate::Parse(c.text, &seconds));
    if (c.valid) {
      EXPECT_EQ(c.seconds, seconds);
    }
  }
  EXPECT_EQ("Wed, 09 Jun 2021 10:18:14 GMT", HttpDate::Format(1623233894));
}

}  // namespace
}  // namespace net
}  // namespace cef_standin
