// CefParseURL on tricky URLs: the parts a browser's URL parser gives; CefCreateURL
// joining parts or reading a whole URL the same way.
#include <gtest/gtest.h>

#include "include/cef_parser.h"

namespace browser_tests {
namespace {

struct ParseCase {
  const char* input;
  bool valid;
  const char* canonical;
  const char* scheme;
  const char* host;
  const char* port;
  const char* path;
  const char* query;
  const char* origin;
};

const ParseCase kCases[] = {
    {"http://127.0.0.1:8765/account/Login?x=1#top", true, "http://127.0.0.1:8765/account/Login?x=1#top", "http",
     "127.0.0.1", "8765", "/account/Login", "x=1", "http://127.0.0.1:8765/"},
    {"HTTP://User:Pw@Example.COM/", true, "http://User:Pw@example.com/", "http", "example.com", "", "/", "",
     "http://example.com/"},
    {"https://h:443/a/./b/../c", true, "https://h/a/c", "https", "h", "", "/a/c", "", "https://h/"},
    {"http://[::1]:81/", true, "http://[::1]:81/", "http", "[::1]", "81", "/", "", "http://[::1]:81/"},
    {"tencent://message/?uin=123", true, "tencent://message/?uin=123", "tencent", "message", "", "/", "uin=123",
     "tencent://message/"},
    {"about:blank", true, "about:blank", "about", "", "", "blank", "", ""},
    {"http://h:65536/", false, "", "", "", "", "", "", ""},
    {"http://", false, "", "", "", "", "", "", ""},
    {"://nothing", false, "", "", "", "", "", "", ""},
    {"no scheme", false, "", "", "", "", "", "", ""},
    {"", false, "", "", "", "", "", "", ""},
};

TEST(ParseUrlTest, GivesThePartsOfTrickyUrls) {
  for (const ParseCase& c : kCases) {
    SCOPED_TRACE(c.input);
    CefURLParts parts;
    ASSERT_EQ(c.valid, CefParseURL(c.input, parts));
    if (!c.valid)
      continue;
    EXPECT_EQ(c.canonical, CefString(&parts.spec).ToString());
    EXPECT_EQ(c.scheme, CefString(&parts.scheme).ToString());
    EXPECT_EQ(c.host, CefString(&parts.host).ToString());
    EXPECT_EQ(c.port, CefString(&parts.port).ToString());
    EXPECT_EQ(c.path, CefString(&parts.path).ToString());
    EXPECT_EQ(c.query, CefString(&parts.query).ToString());
    EXPECT_EQ(c.origin, CefString(&parts.origin).ToString());
  }
}

struct CreateCase {
  const char* name;
  const char* spec;
  const char* scheme;
  const char* username;
  const char* password;
  const char* host;
  const char* port;
  const char* path;
  const char* query;
  const char* expected;  // empty: refused
};

const CreateCase kCreateCases[] = {
    {"spec alone", "HTTP://Example.COM:8765/a?b#c", "", "", "", "", "", "", "", "http://example.com:8765/a?b#c"},
    {"spec wins over the parts", "http://a/", "https", "", "", "b", "", "/x", "", "http://a/"},
    {"spec read as a browser does", "http://h:80/a/./b/../c", "", "", "", "", "", "", "", "http://h/a/c"},
    {"parts", "", "http", "", "", "127.0.0.1", "8765", "account/Login", "x=1",
     "http://127.0.0.1:8765/account/Login?x=1"},
    {"user, password, no path", "", "HTTPS", "u", "p", "H", "", "", "", "https://u:p@h/"},
    {"opaque scheme", "", "about", "", "", "", "", "blank", "", "about:blank"},
    {"custom scheme with a host", "", "tencent", "", "", "message", "", "/", "uin=1", "tencent://message/?uin=1"},
    {"file without a host", "", "file", "", "", "", "", "/C:/x.txt", "", "file:///C:/x.txt"},
    {"broken spec", "no scheme", "http", "", "", "h", "", "", "", ""},
    {"no scheme", "", "", "", "", "h", "", "/", "", ""},
    {"http without a host", "", "http", "", "", "", "", "/x", "", ""},
    {"port out of range", "", "http", "", "", "h", "99999", "/", "", ""},
    {"nothing", "", "", "", "", "", "", "", "", ""},
};

TEST(CreateUrlTest, JoinsPartsOrReadsTheSpec) {
  for (const CreateCase& c : kCreateCases) {
    SCOPED_TRACE(c.name);
    CefURLParts parts;
    CefString(&parts.spec) = c.spec;
    CefString(&parts.scheme) = c.scheme;
    CefString(&parts.username) = c.username;
    CefString(&parts.password) = c.password;
    CefString(&parts.host) = c.host;
    CefString(&parts.port) = c.port;
    CefString(&parts.path) = c.path;
    CefString(&parts.query) = c.query;
    CefString url;
    const bool created = CefCreateURL(parts, url);
    EXPECT_EQ(c.expected[0] != '\0', created);
    EXPECT_EQ(c.expected, url.ToString());
  }
}

}  // namespace
}  // namespace browser_tests
