/*
 * Turns the bytes of a page into its title and its visible text with a single forward scan,
 * without building a tree. Read() picks the charset, decodes the bytes to UTF-16, then moves from
 * one '<' to the next: text between tags goes to a TextCollector, and block tags make the
 * collector finish its line. A depth counter suppresses the content of the head, and elements
 * whose content is not markup are skipped as a whole up to their closing tag. Broken markup raises
 * no error; an unclosed construct runs to the end of the page.
 */
#include "libcef/net/html_reader.h"

#include <windows.h>

#include <cctype>
#include <cwctype>

#include "libcef/net/html_entities.h"
#include "libcef/utf_conversion.h"

namespace cef_standin {
namespace net {

namespace {

struct CharsetCodePage {
  const char* name;
  UINT code_page;
};

// The ISO-8859-1 and ASCII labels use Windows-1252, as browsers do. UTF-8 has no entry because
// Decode() falls back to it.
const CharsetCodePage kCodePages[] = {
    {"gbk", 936},          {"gb2312", 936},     {"gb18030", 54936},      {"big5", 950},
    {"shift_jis", 932},    {"euc-kr", 949},     {"iso-8859-1", 1252},    {"latin1", 1252},
    {"windows-1252", 1252}, {"us-ascii", 1252}, {"windows-1251", 1251},
};

const wchar_t* const kHiddenElements[] = {L"script", L"style", L"head", L"noscript", L"template", L"title"};
const wchar_t* const kRawTextElements[] = {L"script", L"style", L"title", L"textarea", L"noscript"};
const wchar_t* const kBlockElements[] = {
    L"p",  L"div", L"br", L"li", L"ul",    L"ol",     L"h1",      L"h2",     L"h3",     L"h4",     L"h5",
    L"h6", L"tr",  L"table", L"hr", L"form", L"section", L"article", L"header", L"footer", L"nav",
    L"blockquote", L"pre", L"dl", L"dt", L"dd", L"body", L"html", L"main", L"aside", L"address"};

template <size_t N>
bool OneOf(const std::wstring& name, const wchar_t* const (&names)[N]) {
  for (const wchar_t* candidate : names) {
    if (name == candidate)
      return true;
  }
  return false;
}

std::string LowerAscii(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The no-break space is not in the list, so a decoded &nbsp; survives CollapseSpaces().
bool IsSpace(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

std::wstring CollapseSpaces(const std::wstring& text) {
  std::wstring collapsed;
  bool pending_space = false;
  for (wchar_t c : text) {
    if (IsSpace(c)) {
      // The space is just noted here and written before the next visible character, which trims
      // both ends: "  a \n b " gives "a b".
      pending_space = !collapsed.empty();
      continue;
    }
    if (pending_space)
      collapsed.push_back(L' ');
    pending_space = false;
    collapsed.push_back(c);
  }
  return collapsed;
}

// Collects visible text, one line per block.
class TextCollector {
 public:
  void AddText(const std::wstring& raw) { line_ += raw; }
  void BreakLine() {
    // Decoding comes before collapsing, so a space written as &#32; collapses like a typed one.
    const std::wstring line = CollapseSpaces(HtmlEntities::Decode(line_));
    line_.clear();
    // Empty lines are dropped, so a closing block tag followed by an opening one yields one line
    // break, not two.
    if (line.empty())
      return;
    if (!text_.empty())
      text_ += L"\n";
    text_ += line;
  }
  std::wstring Finish() {
    BreakLine();
    return text_;
  }

 private:
  std::wstring line_;
  std::wstring text_;
};

// Reads a tag name starting at |at|, lower-cased.
std::wstring TagName(const std::wstring& html, size_t at) {
  std::wstring name;
  while (at < html.size() && (std::iswalnum(html[at]) || html[at] == L'-'))
    name.push_back(static_cast<wchar_t>(std::towlower(html[at++])));
  return name;
}

// Position after the '>' that ends the tag starting at |at| (quotes respected).
size_t TagEnd(const std::wstring& html, size_t at) {
  // In <a title="x>y"> the first '>' lies inside quotes and is passed over. With no closing '>' or
  // quote, the tag takes the rest of the page.
  wchar_t quote = 0;
  for (size_t i = at; i < html.size(); ++i) {
    const wchar_t c = html[i];
    if (quote) {
      if (c == quote)
        quote = 0;
    } else if (c == L'"' || c == L'\'') {
      quote = c;
    } else if (c == L'>') {
      return i + 1;
    }
  }
  return html.size();
}

// Position of "</name" (case-insensitive) from |at|, or the end.
size_t FindClosingTag(const std::wstring& html, size_t at, const std::wstring& name) {
  for (size_t i = html.find(L"</", at); i != std::wstring::npos; i = html.find(L"</", i + 2)) {
    // Comparing the whole name keeps "</scripts" from closing a script. |name| must be lower-case
    // already, as TagName() returns it.
    if (TagName(html, i + 2) == name)
      return i;
  }
  return html.size();
}

}  // namespace

std::string HtmlReader::MetaCharset(const std::string& bytes) {
  const std::string head = LowerAscii(bytes.substr(0, 2048));
  // Just the first "charset=" is tried, and it counts if a "<meta" stands somewhere before it.
  const size_t at = head.find("charset=");
  if (at == std::string::npos || head.rfind("<meta", at) == std::string::npos)
    return std::string();
  // For charset="gbk" the opening quote is stepped over and the closing one ends the name, which
  // gives gbk.
  size_t start = at + 8;
  while (start < head.size() && (head[start] == '"' || head[start] == '\''))
    ++start;
  const size_t end = head.find_first_of("\"'; />", start);
  return head.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::wstring HtmlReader::Decode(const std::string& bytes, const std::string& charset) {
  const std::string name = LowerAscii(charset);
  for (const CharsetCodePage& entry : kCodePages) {
    if (name != entry.name || bytes.empty())
      continue;
    // The first call measures and the second fills the buffer. The byte count is passed
    // explicitly, so the length includes no terminator.
    const int length = MultiByteToWideChar(entry.code_page, 0, bytes.data(), static_cast<int>(bytes.size()),
                                           nullptr, 0);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
      MultiByteToWideChar(entry.code_page, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], length);
    return text;
  }
  const bool has_bom = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
  return ToUtf16(has_bom ? bytes.substr(3) : bytes);
}

HtmlDocument HtmlReader::Read(const std::string& bytes, const std::string& charset) {
  const std::wstring html = Decode(bytes, charset.empty() ? MetaCharset(bytes) : charset);
  HtmlDocument document;
  TextCollector text;
  int hidden_depth = 0;  // inside <head>, whose content is never shown
  size_t i = 0;
  while (i < html.size()) {
    const size_t open = html.find(L'<', i);
    // A '<' that is the last character counts as text too. Past this test html[open + 1] exists.
    if (open == std::wstring::npos || open + 1 >= html.size()) {
      if (hidden_depth == 0)
        text.AddText(html.substr(i));
      break;
    }
    if (hidden_depth == 0)
      text.AddText(html.substr(i, open - i));
    // Comments are handled before tags, because TagEnd() would stop at the first '>' inside the
    // comment.
    if (html.compare(open, 4, L"<!--") == 0) {
      const size_t end = html.find(L"-->", open + 4);
      i = end == std::wstring::npos ? html.size() : end + 3;
      continue;
    }
    const bool closing = html[open + 1] == L'/';
    const std::wstring name = TagName(html, open + (closing ? 2 : 1));
    if (name.empty()) {
      if (html[open + 1] == L'!' || html[open + 1] == L'?' || closing) {
        i = TagEnd(html, open);  // doctype, processing instruction, stray "</ >"
      } else {
        if (hidden_depth == 0)
          text.AddText(L"<");  // a lone '<' is text
        i = open + 1;
      }
      continue;
    }
    i = TagEnd(html, open);
    // Opening and closing tags both end the line, so text after a block does not join the text in
    // it.
    if (OneOf(name, kBlockElements))
      text.BreakLine();
    else if (name == L"td" || name == L"th")
      text.AddText(L" ");  // cells of a row stay apart
    // A stray closing tag must not take the depth below zero, or the tests for 0 would hide the
    // text that follows.
    if (name == L"head")
      hidden_depth += closing ? (hidden_depth > 0 ? -1 : 0) : 1;
    if (name == L"body" && !closing)
      hidden_depth = 0;  // a page that never closes its <head>
    if (closing || !OneOf(name, kRawTextElements))
      continue;
    // A '<' inside these elements does not start a tag, as in a script that compares numbers, so
    // the scan jumps to the matching closing tag.
    const size_t content_end = FindClosingTag(html, i, name);
    const std::wstring content = html.substr(i, content_end - i);
    // The title is taken even though it normally sits in the hidden head. Later titles are
    // ignored, even when the first was empty.
    if (name == L"title" && !document.has_title) {
      document.has_title = true;
      document.title = CollapseSpaces(HtmlEntities::Decode(content));
    } else if (!OneOf(name, kHiddenElements) && hidden_depth == 0) {
      // Of the raw text elements, textarea alone is missing from kHiddenElements, so its content
      // is what gets here.
      text.AddText(content);
    }
    i = content_end >= html.size() ? html.size() : TagEnd(html, content_end);
  }
  document.text = text.Finish();
  return document;
}

}  // namespace net
}  // namespace cef_standin
