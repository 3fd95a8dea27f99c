// The cookie store: what requests carry, and what survives in its folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "libcef/net/cookie_file.h"
#include "libcef/net/cookie_store.h"
#include "support/temp_folder.h"

namespace cef_standin {
namespace net {
namespace {

using test_support::TempFolder;

// Drives CookieStore the way a browser does: headers from a page go in through SetFromHeader, and
// later requests read the matching cookies back. The first tests use a store held in memory. The
// later ones open a store on a temporary folder and look at its file through CookieFile, both
// after reopening and while the store is still open. This page is the sender for most headers, so
// its plain http scheme, its host and its /account path decide much of what is accepted and
// matched.
const Url kPage = Url::Parse(L"http://www.shop.com/account/Login");

// Keeps the store's order, so a caller that does not mean to test the order has to sort.
std::vector<std::string> Names(const std::vector<Cookie>& cookies) {
  std::vector<std::string> names;
  for (const Cookie& cookie : cookies)
    names.push_back(cookie.name);
  return names;
}

TEST(CookieStoreTest, RequestsCarryMatchingCookiesLongestPathFirst) {
  auto store = CookieStore::CreateInMemory();
  store->SetFromHeader(kPage, "root=1; Path=/");
  store->SetFromHeader(kPage, "deep=2; Path=/account");
  store->SetFromHeader(kPage, "site=3; Domain=shop.com; Path=/");
  store->SetFromHeader(kPage, "other=4; Path=/orders");
  // deep comes first for its longer path. root and site share the path / and stay in the order
  // they were set; other is left out because /orders does not cover this page.
  EXPECT_EQ("deep=2; root=1; site=3", store->CookieHeaderFor(kPage));
  EXPECT_EQ("site=3", store->CookieHeaderFor(Url::Parse(L"http://img.shop.com/")));
  EXPECT_EQ("", store->CookieHeaderFor(Url::Parse(L"http://shop.org/")));
}

TEST(CookieStoreTest, SecureHttpOnlyAndDeletionByExpiry) {
  auto store = CookieStore::CreateInMemory();
  const Url secure_page = Url::Parse(L"https://www.shop.com/");
  EXPECT_FALSE(store->SetFromHeader(kPage, "s=1; Secure"));  // a plain page cannot set it
  EXPECT_TRUE(store->SetFromHeader(secure_page, "s=1; Secure"));
  EXPECT_TRUE(store->SetFromHeader(secure_page, "h=2; HttpOnly"));
  // The Secure cookie stays off the plain request, while the HttpOnly one is still sent.
  EXPECT_EQ("h=2", store->CookieHeaderFor(Url::Parse(L"http://www.shop.com/")));
  // Passing false leaves HttpOnly cookies out, so h is missing although it matches the page.
  EXPECT_EQ((std::vector<std::string>{"s"}), Names(store->CookiesFor(secure_page, false)));

  // A cookie that has already expired removes the stored one of the same name, and the call still
  // counts as accepted.
  EXPECT_TRUE(store->SetFromHeader(secure_page, "h=gone; Max-Age=0"));
  EXPECT_EQ((std::vector<std::string>{"s"}), Names(store->AllCookies()));
}

TEST(CookieStoreTest, ASecondCookieOfTheSameNameReplacesTheFirst) {
  auto store = CookieStore::CreateInMemory();
  store->SetFromHeader(kPage, "sid=old; Path=/");
  store->SetFromHeader(kPage, "sid=new; Path=/");
  EXPECT_EQ("sid=new", store->CookieHeaderFor(kPage));
}

struct PersistenceCase {
  bool persist_session_cookies;
  std::vector<std::string> names_after_reopen;
};

TEST(CookieStoreTest, ReopenedFolderKeepsPersistentAndAskedForSessionCookies) {
  const PersistenceCase cases[] = {{false, {"kept"}}, {true, {"kept", "session"}}};
  for (const PersistenceCase& c : cases) {
    SCOPED_TRACE(c.persist_session_cookies);
    TempFolder folder;
    const std::wstring store_folder = folder.Child(L"cookie");
    {
      // The inner scope lets go of this store before the folder is opened again. Open stores are
      // shared by folder, so one still alive could answer from memory and the file would go
      // untested.
      auto store = CookieStore::Open(store_folder, c.persist_session_cookies);
      store->SetFromHeader(kPage, "kept=1; Path=/; Max-Age=3600");
      store->SetFromHeader(kPage, "session=2; Path=/");
      // Already expired when set, so it must be missing after reopening under both settings.
      store->SetFromHeader(kPage, "expired=3; Path=/; Expires=Thu, 01 Jan 1970 00:00:01 GMT");
    }
    auto reopened = CookieStore::Open(store_folder, c.persist_session_cookies);
    std::vector<std::string> names = Names(reopened->AllCookies());
    // Sorted because the order of AllCookies is not what this test is about.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(c.names_after_reopen, names);
  }
}

TEST(CookieStoreTest, EveryChangeIsOnDiskAtOnceWithoutTemporaryFiles) {
  TempFolder folder;
  auto store = CookieStore::Open(folder.path(), true);
  store->SetFromHeader(kPage, "sid=abc; Path=/");
  // Read while the store is still open, as after a kill.
  std::vector<Cookie> on_disk;
  ASSERT_TRUE(CookieFile(folder.path()).Load(&on_disk));
  ASSERT_EQ(1u, on_disk.size());
  EXPECT_EQ("abc", on_disk[0].value);
  EXPECT_EQ((std::vector<std::wstring>{CookieFile::kFileName}), TempFolder::FileNames(folder.path()));
}

// For each kind of damage the store must open empty, and the next change must write a file that
// loads again.
TEST(CookieStoreTest, DamagedFilesAreIgnoredAndReplaced) {
  std::vector<Cookie> one(1);
  one[0].name = "sid";
  one[0].value = "v";
  one[0].domain = "h";
  one[0].persistent = true;
  one[0].expires = 253402300799LL;
  const std::string good = CookieFile::Serialize(one);
  const std::string damaged[] = {
      "garbage\x00\xff\n",
      good.substr(0, good.size() - 8),           // cut short before its end line
      good.substr(0, good.find('\n') + 5),       // cut inside the first cookie
      "cef-standin cookies 1\nend 3\n",          // count does not match
      "",
  };
  for (const std::string& bytes : damaged) {
    TempFolder folder;
    ASSERT_TRUE(TempFolder::WriteFile(folder.Child(CookieFile::kFileName), bytes));
    auto store = CookieStore::Open(folder.path(), true);
    EXPECT_TRUE(store->AllCookies().empty());
    store->SetFromHeader(kPage, "fresh=1; Path=/");
    std::vector<Cookie> on_disk;
    // Load succeeds only on an intact file, so this shows the damaged bytes were replaced, not
    // added to.
    ASSERT_TRUE(CookieFile(folder.path()).Load(&on_disk));
    EXPECT_EQ(1u, on_disk.size());
  }
}

TEST(CookieStoreTest, StoresAreSharedByFolderAndRelativeFoldersFollowTheWorkingDirectory) {
  TempFolder folder;
  wchar_t previous[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryW(folder.path().c_str()));
  auto relative = CookieStore::Open(L"cookie", true);
  auto absolute = CookieStore::Open(folder.Child(L"cookie"), true);
  // Put back before the checks and before the first write. The relative store must have fixed its
  // folder when it was opened, or the cookie set below would land under the previous directory.
  SetCurrentDirectoryW(previous);
  EXPECT_EQ(relative.get(), absolute.get());
  relative->SetFromHeader(kPage, "sid=1");
  EXPECT_EQ((std::vector<std::wstring>{CookieFile::kFileName}), TempFolder::FileNames(folder.Child(L"cookie")));
}

TEST(CookieStoreTest, ValuesWithSeparatorsSurviveTheFile) {
  Cookie cookie;
  cookie.name = "odd";
  cookie.value = "tab\there%25 percent\x01";
  cookie.domain = "h";
  cookie.persistent = true;
  cookie.expires = 253402300799LL;
  std::vector<Cookie> loaded;
  // Goes through the text form alone, with no folder, so a failure here points at the escaping
  // rather than at reading or writing files.
  ASSERT_TRUE(CookieFile::Deserialize(CookieFile::Serialize({cookie}), &loaded));
  ASSERT_EQ(1u, loaded.size());
  EXPECT_EQ(cookie.value, loaded[0].value);
}

}  // namespace
}  // namespace net
}  // namespace cef_standin
