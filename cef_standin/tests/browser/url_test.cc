// URLs as the runtime reads them: parts of tricky absolute URLs and
// references resolved against a base, as redirects and links need.
#include <gtest/gtest.h>

#include "libcef/net/url.h"

namespace cef_standin {
namespace net {
namespace {

// One input and the parts expected of it; when valid is false the other fields are not compared.
struct ParseCase {
  const wchar_t* input;
  bool valid;
  const wchar_t* scheme;
  const wchar_t* host;
  const wchar_t* port;
  const wchar_t* path;
  const wchar_t* query;
  const wchar_t* canonical;
};

const ParseCase kParseCases[] = {
    {L"http://127.0.0.1:8765/account/Login", true, L"http", L"127.0.0.1", L"8765", L"/account/Login", L"",
     L"http://127.0.0.1:8765/account/Login"},
    {L"  HTTP://Example.COM  ", true, L"http", L"example.com", L"", L"/", L"", L"http://example.com/"},
    {L"http://example.com:80/a", true, L"http", L"example.com", L"", L"/a", L"", L"http://example.com/a"},
    {L"https://example.com:443", true, L"https", L"example.com", L"", L"/", L"", L"https://example.com/"},
    {L"http://u:p@host:81/x?q=1#frag", true, L"http", L"host", L"81", L"/x", L"q=1", L"http://u:p@host:81/x?q=1"},
    {L"http://host/a/./b/../c", true, L"http", L"host", L"", L"/a/c", L"", L"http://host/a/c"},
    {L"http://host/a/..", true, L"http", L"host", L"", L"/", L"", L"http://host/"},
    {L"http:\\\\host\\dir\\file", true, L"http", L"host", L"", L"/dir/file", L"", L"http://host/dir/file"},
    {L"http:host/x", true, L"http", L"host", L"", L"/x", L"", L"http://host/x"},
    {L"http://[::1]:8080/", true, L"http", L"[::1]", L"8080", L"/", L"", L"http://[::1]:8080/"},
    {L"http://ho\tst/pa\nth", true, L"http", L"host", L"", L"/path", L"", L"http://host/path"},
    {L"about:blank", true, L"about", L"", L"", L"blank", L"", L"about:blank"},
    {L"tencent://message/?uin=1", true, L"tencent", L"message", L"", L"/", L"uin=1", L"tencent://message/?uin=1"},
    {L"mailto:a@b.c", true, L"mailto", L"", L"", L"a@b.c", L"", L"mailto:a@b.c"},
    {L"file:///C:/dir/x.txt", true, L"file", L"", L"", L"/C:/dir/x.txt", L"", L"file:///C:/dir/x.txt"},
    {L"http://host:99999/", false, L"", L"", L"", L"", L"", L""},
    {L"http://host:8a/", false, L"", L"", L"", L"", L"", L""},
    {L"http:///nohost", true, L"http", L"nohost", L"", L"/", L"", L"http://nohost/"},
    {L"http://", false, L"", L"", L"", L"", L"", L""},
    {L"no scheme here", false, L"", L"", L"", L"", L"", L""},
    {L"1http://x/", false, L"", L"", L"", L"", L"", L""},
    {L"", false, L"", L"", L"", L"", L"", L""},
};

TEST(UrlTest, ParsesTrickyUrls) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.input);
    const Url url = Url::Parse(c.input);
    // An assertion, not an expectation: a wrong verdict ends the whole test, since the parts would
    // mean nothing.
    ASSERT_EQ(c.valid, url.is_valid());
    if (!c.valid)
      continue;
    EXPECT_EQ(c.scheme, url.scheme());
    EXPECT_EQ(c.host, url.host());
    EXPECT_EQ(c.port, url.port());
    EXPECT_EQ(c.path, url.path());
    EXPECT_EQ(c.query, url.query());
    // Canonical() leaves out the fragment but keeps user and password, as the row with "#frag"
    // shows.
    EXPECT_EQ(c.canonical, url.Canonical());
  }
}

// port() is empty for a default port, so callers that connect need this number instead.
TEST(UrlTest, EffectivePortFallsBackToTheSchemeDefault) {
  EXPECT_EQ(80, Url::Parse(L"http://h/").EffectivePort());
  EXPECT_EQ(443, Url::Parse(L"https://h/").EffectivePort());
  EXPECT_EQ(8765, Url::Parse(L"http://h:8765/").EffectivePort());
}

struct ResolveCase {
  const wchar_t* base;
  const wchar_t* reference;
  const wchar_t* expected;  // empty: invalid
};

// A relative path replaces what follows the base's last slash: "c" against "/a/b" gives "/a/c",
// while "../c" against "/a/b/" starts in "/a/b/", climbs to "/a/" and gives "/a/c" as well. "?x=1"
// keeps the path, "#top" keeps path and query, and "//other:9/p" keeps only the scheme.
// "about:blank" has no hierarchy to resolve "x" in, so the result is invalid.
const ResolveCase kResolveCases[] = {
    {L"http://h:81/a/b?q", L"/login", L"http://h:81/login"},
    {L"http://h/a/b", L"c", L"http://h/a/c"},
    {L"http://h/a/b/", L"../c", L"http://h/a/c"},
    {L"http://h/a/b", L"?x=1", L"http://h/a/b?x=1"},
    {L"http://h/a/b?q", L"#top", L"http://h/a/b?q#top"},
    {L"http://h/a", L"//other:9/p", L"http://other:9/p"},
    {L"http://h/a", L"https://secure/", L"https://secure/"},
    {L"http://h/a/b", L"", L"http://h/a/b"},
    {L"about:blank", L"x", L""},
};

TEST(UrlTest, ResolvesReferencesAgainstABase) {
  for (const ResolveCase& c : kResolveCases) {
    SCOPED_TRACE(std::wstring(c.base) + L" + " + c.reference);
    const Url resolved = Url::Resolve(Url::Parse(c.base), c.reference);
    // Compared with the fragment, since Canonical() would hide whether "#top" survived. An invalid
    // result is expected to give an empty string here.
    EXPECT_EQ(std::wstring(c.expected), resolved.CanonicalWithFragment());
  }
}

}  // namespace
}  // namespace net
}  // namespace cef_standin
