// What the runtime reads from a page: its title and its visible text.
#include <gtest/gtest.h>

#include "libcef/net/html_reader.h"

namespace cef_standin {
namespace net {
namespace {

// Feeds small pages to HtmlReader and compares the title and visible text it finds. Each row gives
// the bytes and the charset the caller claims; an empty charset leaves the reader to go by a byte
// order mark, a meta tag or its default.
struct ReadCase {
  const char* html;
  const char* charset;
  bool has_title;
  const wchar_t* title;
  const wchar_t* text;
};

// Runs of blanks shrink to one space, but a no-break space survives even at the end of a title.
// Unknown entities, and &amp without its semicolon, stay as written. A > inside a quoted attribute
// does not end the tag. Table cells are parted by a space and rows by a line break.
const ReadCase kCases[] = {
    {"<html><head><title>Login</title></head><body><p>Hello</p></body></html>", "", true, L"Login", L"Hello"},
    {"<title> A &amp; B &lt;x&gt; &#20013;&#x6587; &copy; &nbsp;</title>", "", true,
     L"A & B <x> \u4e2d\u6587 \u00a9 \u00a0", L""},
    {"<TITLE>\n  two\n  lines  </TITLE>", "", true, L"two lines", L""},
    {"<html><head><title></title></head><body>x</body></html>", "", true, L"", L"x"},
    {"<html><body>No title here</body></html>", "", false, L"", L"No title here"},
    {"<title>\xE8\xAE\xA2\xE5\x8D\x95</title>", "utf-8", true, L"\u8ba2\u5355", L""},
    {"\xEF\xBB\xBF<title>bom</title>", "", true, L"bom", L""},
    {"<title>\xB6\xA9\xB5\xA5</title>", "gbk", true, L"\u8ba2\u5355", L""},
    {"<meta charset=\"gb2312\"><title>\xB6\xA9\xB5\xA5</title>", "", true, L"\u8ba2\u5355", L""},
    {"<title>first</title><title>second</title>", "", true, L"first", L""},
    {"<title>unterminated", "", true, L"unterminated", L""},
    {"<body>a<script>var t='<title>no</title>';</script>b<style>p{}</style>c</body>", "", false, L"", L"abc"},
    {"<body>one<br>two<div>three</div>four &amp; more<!-- <p>hidden</p> --></body>", "", false, L"",
     L"one\ntwo\nthree\nfour & more"},
    {"<body>1 < 2 and <b>bold</b>   spaced\t\tout</body>", "", false, L"", L"1 < 2 and bold spaced out"},
    {"<body><a href='x>y'>link</a> &unknown; &ampx</body>", "", false, L"", L"link &unknown; &ampx"},
    {"<table><tr><th>No</th><th>Item</th></tr><tr><td>1</td><td>Desk</td></tr></table>", "", false, L"",
     L"No Item\n1 Desk"},
    {"", "", false, L"", L""},
};

TEST(HtmlReaderTest, ReadsTitleAndVisibleText) {
  for (const ReadCase& c : kCases) {
    SCOPED_TRACE(c.html);
    const HtmlDocument document = HtmlReader::Read(c.html, c.charset);
    // Tells an empty title element from a page with none; both give an empty title string.
    EXPECT_EQ(c.has_title, document.has_title);
    EXPECT_EQ(c.title, document.title);
    EXPECT_EQ(c.text, document.text);
  }
}

}  // namespace
}  // namespace net
}  // namespace cef_standin
