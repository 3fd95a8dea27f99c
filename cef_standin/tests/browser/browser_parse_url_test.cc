// CefParseURL on tricky URLs: the parts a browser's URL parser gives; CefCreateURL
// joining parts or reading a whole URL the same way.
#include <gtest/gtest.h>

#include "include/cef_parser.h"

namespace browser_tests {
namespace {

// One URL and the parts expected from it. Where |valid| is false the tests stop after the return
// value, so the other fields of such a row are not compared.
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

// Canonical form lowers the case of scheme and host, drops a default port (443 for https) and
// resolves dots: "/a/./b/../c" becomes "/a/c". A user name and password stay in the whole URL but
// not in the origin. Port 65536 is one above the highest allowed, which makes the whole URL
// invalid.
const ParseCase kParseCases[] = {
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
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.input);
    CefURLParts parts;
    // A mismatch ends the test at this row, because the parts below mean nothing when parsing went
    // the other way.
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

// Every URL above back through CefCreateURL: from the whole URL alone (the parts' full-URL field), and
// from its parts without it (which have no fragment), the same canonical URL.
TEST(CreateUrlTest, GivesBackWhatParseUrlSplit) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.input);
    CefURLParts spec_only;
    // Assigning through the wrapper writes into the structure's own field, so |spec_only| then
    // holds the URL and nothing else.
    CefString(&spec_only.spec) = c.input;
    CefString from_spec;
    ASSERT_EQ(c.valid, CefCreateURL(spec_only, from_spec));
    if (!c.valid)
      continue;
    EXPECT_EQ(c.canonical, from_spec.ToString());
    CefURLParts parts;
    ASSERT_TRUE(CefParseURL(c.input, parts));
    // A filled whole-URL field wins over the separate parts, so it has to be emptied for the parts
    // to be used at all.
    CefString(&parts.spec) = "";
    CefString from_parts;
    ASSERT_TRUE(CefCreateURL(parts, from_parts));
    const std::string canonical = c.canonical;
    // Cuts the fragment off what is expected: the first row ends at "?x=1". Without a '#', find
    // gives npos and substr keeps the whole string.
    EXPECT_EQ(canonical.substr(0, canonical.find('#')), from_parts.ToString());
  }
}

// |fill| is a plain function pointer, so the lambdas in the table cannot capture anything. Each
// one fills a fresh, empty structure.
struct JoinCase {
  const char* name;
  void (*fill)(CefURLParts* parts);
  const char* expected;  // empty: refused
};

TEST(CreateUrlTest, JoinsPartsAsWrittenOrRefusesThem) {
  const JoinCase kJoins[] = {
      {"a path without its slash",
       [](CefURLParts* p) {
         CefString(&p->scheme) = "HTTP";
         CefString(&p->host) = "H";
         CefString(&p->path) = "a/./b";
       },
       "http://h/a/b"},
      {"file without a host",
       [](CefURLParts* p) {
         CefString(&p->scheme) = "file";
         CefString(&p->path) = "/C:/x.txt";
       },
       "file:///C:/x.txt"},
      {"the whole URL wins over the parts",
       [](CefURLParts* p) {
         CefString(&p->spec) = "http://a:80/";
         CefString(&p->scheme) = "https";
         CefString(&p->host) = "b";
       },
       "http://a/"},
      {"a broken whole URL, good parts",
       [](CefURLParts* p) {
         // A whole URL that cannot be parsed is refused outright. The good scheme and host do not
         // step in for it.
         CefString(&p->spec) = "no scheme";
         CefString(&p->scheme) = "http";
         CefString(&p->host) = "h";
       },
       ""},
      {"no scheme", [](CefURLParts* p) { CefString(&p->host) = "h"; }, ""},
      {"http without a host (the path is no host)",
       [](CefURLParts* p) {
         CefString(&p->scheme) = "http";
         CefString(&p->path) = "/x";
       },
       ""},
      {"port out of range",
       [](CefURLParts* p) {
         CefString(&p->scheme) = "http";
         CefString(&p->host) = "h";
         CefString(&p->port) = "99999";
       },
       ""},
      {"nothing", [](CefURLParts*) {}, ""},
  };
  for (const JoinCase& c : kJoins) {
    SCOPED_TRACE(c.name);
    CefURLParts parts;
    c.fill(&parts);
    CefString url;
    // The return value and the text go together: a refusal gives false and leaves |url| empty.
    EXPECT_EQ(c.expected[0] != '\0', CefCreateURL(parts, url));
    EXPECT_EQ(c.expected, url.ToString());
  }
}

}  // namespace
}  // namespace browser_tests
