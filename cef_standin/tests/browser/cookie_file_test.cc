// The cookie file: what survives a save and a reload, and what is kept of a
// damaged or cut-short file.
#include <gtest/gtest.h>

#include <windows.h>

#include "libcef/cookies/cookie_file.h"
#include "support/temp_folder.h"

namespace cef_standin {
namespace net {
namespace {

using test_support::TempFolder;

// Writes cookies through CookieFile into temporary folders and reads them back, once whole and
// then from bytes damaged on purpose. MakeCookie supplies persistent cookies that differ only in
// name and value. Load reports in two ways, by its result and by the damaged flag, and the tests
// check both together with the cookies it kept.
Cookie MakeCookie(const std::string& name, const std::string& value) {
  Cookie cookie;
  cookie.name = name;
  cookie.value = value;
  cookie.domain = "h";
  cookie.persistent = true;
  cookie.expires = 253402300799LL;
  return cookie;
}

TEST(CookieFileTest, ASaveLeavesOnlyTheFileAndReadsBackWhole) {
  TempFolder folder;
  const std::wstring store = folder.Child(L"cookie");
  // The second value holds a tab, a literal %25 and a control byte, so it comes back equal only if
  // saving and loading treat such characters as exact opposites.
  ASSERT_TRUE(CookieFile(store).Save({MakeCookie("sid", "abc"), MakeCookie("odd", "tab\there%25 percent\x01")}));
  std::vector<Cookie> loaded;
  // Starts as true so that the check below proves Load cleared it.
  bool damaged = true;
  ASSERT_TRUE(CookieFile(store).Load(&loaded, &damaged));
  EXPECT_FALSE(damaged);
  ASSERT_EQ(2u, loaded.size());
  EXPECT_EQ("abc", loaded[0].value);
  EXPECT_EQ("tab\there%25 percent\x01", loaded[1].value);
  EXPECT_EQ((std::vector<std::wstring>{CookieFile::kFileName}), TempFolder::FileNames(store));
}

TEST(CookieFileTest, ADamagedFileKeepsItsIntactLines) {
  const std::string good = CookieFile::Serialize({MakeCookie("a", "1"), MakeCookie("b", "2")});
  // The inner find stops at the end of the header line and the outer one at the end of the first
  // cookie's line; the +1 keeps that newline.
  const std::string first_line_end = good.substr(0, good.find('\n', good.find('\n') + 1) + 1);
  const struct {
    const char* name;
    std::string bytes;
    // Cookies expected in spite of the damage. A broken line costs only itself: with x and y put
    // between two good lines, both good ones are kept.
    size_t kept;
  } cases[] = {
      {"garbage", std::string("garbage\x00\xff\n", 10), 0},
      {"cut before its end line", good.substr(0, good.rfind("end ")), 2},
      {"cut inside the second cookie", first_line_end + "b\t", 1},
      {"a broken line among good ones", first_line_end + "x\ty\n" + good.substr(first_line_end.size()), 2},
      {"count does not match", "cef-standin cookies 1\nend 3\n", 0},
      {"empty", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    ASSERT_TRUE(TempFolder::WriteFile(folder.Child(CookieFile::kFileName), c.bytes));
    std::vector<Cookie> loaded;
    bool damaged = false;
    EXPECT_FALSE(CookieFile(folder.path()).Load(&loaded, &damaged));
    EXPECT_TRUE(damaged);
    EXPECT_EQ(c.kept, loaded.size());
  }
  TempFolder empty;
  bool damaged = true;
  std::vector<Cookie> loaded;
  // Load fails for a missing file as it does for a damaged one; only the flag tells them apart.
  EXPECT_FALSE(CookieFile(empty.path()).Load(&loaded, &damaged));
  EXPECT_FALSE(damaged) << "a missing file is no damage";
}

}  // namespace
}  // namespace net
}  // namespace cef_standin
