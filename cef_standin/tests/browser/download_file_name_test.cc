// The names downloads are suggested under.
#include <gtest/gtest.h>

#include "libcef/browser/downloads/download_file_name.h"

namespace cef_standin {
namespace {

// Checks how a download's suggested name is made from its Content-Disposition header and its URL,
// and how unsuitable names are cleaned. Suggest is tested from header to final name, Clean
// directly with long names and invisible characters, and IsAttachment for the choice between
// showing and downloading.
struct NameCase {
  const char* disposition;
  const wchar_t* url;
  const wchar_t* expected;
};

// filename* wins over filename, and only the part after the last slash or backslash is kept. Each
// forbidden character becomes one underscore, so ?< turns into two. A device name such as CON gets
// an underscore in front. A name of dots alone gives download, without trying the URL's data.bin;
// the URL is used when the header has no filename, decoded and without its query.
const NameCase kNameCases[] = {
    {"attachment; filename=\"report.csv\"", L"http://h/x", L"report.csv"},
    {"attachment; filename*=UTF-8''%E8%AE%A2%E5%8D%95.xlsx; filename=\"fallback.xlsx\"", L"http://h/x",
     L"\u8ba2\u5355.xlsx"},
    {"attachment; filename=\"..\\\\..\\\\windows\\\\evil.exe\"", L"http://h/x", L"evil.exe"},
    {"attachment; filename=\"a/b/c.txt\"", L"http://h/x", L"c.txt"},
    {"attachment; filename=\"what?<is>:this|*.txt\"", L"http://h/x", L"what__is__this__.txt"},
    {"attachment; filename=\"  ..hidden. \"", L"http://h/x", L"hidden"},
    {"attachment; filename=\"CON.txt\"", L"http://h/x", L"_CON.txt"},
    {"attachment; filename=\"...\"", L"http://h/files/data.bin", L"download"},
    {"attachment", L"http://h/files/%E6%8A%A5%E8%A1%A8.pdf?x=1", L"\u62a5\u8868.pdf"},
    {"", L"http://h/", L"download"},
    {"inline; filename=\"shown.txt\"", L"http://h/x", L"shown.txt"},
};

TEST(DownloadFileNameTest, SuggestsCleanNames) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.disposition);
    EXPECT_EQ(c.expected, DownloadFileName::Suggest(c.disposition, c.url));
  }
}

TEST(DownloadFileNameTest, ReorderingMarksGoAndLongNamesAreCut) {
  // One x and 200 emoji, each two wchar_t units on Windows. A cut at 128 would split the 64th
  // pair, so 127 units are expected.
  const std::wstring smiles = [] {
    std::wstring text = L"x";
    for (int i = 0; i < 200; ++i)
      text += L"\U0001F600";
    return text;
  }();
  struct Case {
    std::wstring name;
    std::wstring expected;
  };
  // The limit of 128 includes a short extension: 124 letters plus .txt. The 27-character extension
  // is not saved and the name is cut plainly.
  const Case cases[] = {
      {L"report\u202Efdp.exe", L"reportfdp.exe"},
      {L"\u2067a\u200Fb\u061C.txt", L"ab.txt"},
      {std::wstring(1000, L'a') + L".txt", std::wstring(124, L'a') + L".txt"},
      {std::wstring(1000, L'a'), std::wstring(128, L'a')},
      {std::wstring(200, L'a') + L".averyveryverylongextension", std::wstring(128, L'a')},
      {smiles, smiles.substr(0, 127)},  // never half a surrogate pair
  };
  for (const Case& c : cases) {
    // Traced by length because the names themselves are up to a thousand characters long.
    SCOPED_TRACE(c.expected.size());
    EXPECT_EQ(c.expected, DownloadFileName::Clean(c.name));
  }
}

TEST(DownloadFileNameTest, OnlyAttachmentsAskForADownload) {
  EXPECT_TRUE(DownloadFileName::IsAttachment("attachment; filename=x"));
  EXPECT_TRUE(DownloadFileName::IsAttachment("  ATTACHMENT"));
  EXPECT_FALSE(DownloadFileName::IsAttachment("inline; filename=x"));
  EXPECT_FALSE(DownloadFileName::IsAttachment(""));
}

}  // namespace
}  // namespace cef_standin
