// Closing under pressure: closes that race creation, repeated closes, and a long run of popups
// that must leave nothing behind.
#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "cef_standin/test_api.h"
#include "tests/support/shell_fixture.h"

namespace {

namespace page = cef_standin::browser_test;

int BrowserIdOf(const CefRefPtr<RootWindowWin>& root) {
  CefRefPtr<CefBrowser> browser = root->GetBrowser();
  return browser ? browser->GetIdentifier() : 0;
}

size_t FrameCount() {
  size_t count = 0;
  for (HWND hwnd : test_support::TopLevelWindowsOf(GetCurrentProcessId())) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (std::wstring(name) == L"CEFCLIENT")
      ++count;
  }
  return count;
}

class CloseFaultsTest : public ShellFixture {
 protected:
  CefRefPtr<RootWindowWin> OpenLoaded() {
    CefRefPtr<RootWindowWin> root = manager().OpenRootWindow(true, false, CefRect(), ServiceUrl() + "/page?title=Main");
    EXPECT_TRUE(PumpUntil([&] { return BrowserIdOf(root) != 0; }));
    EXPECT_TRUE(page::WaitForLoads(BrowserIdOf(root), 1, 15000));
    return root;
  }

  // Every frame, browser and client is gone, and the loop was told to quit exactly once.
  void ExpectAllGoneAndOneQuit() {
    EXPECT_TRUE(PumpUntil([&] { return loop().quit_count() > 0 && page::Browsers().empty(); }));
    ASSERT_TRUE(test_support::FlushUiTasks());
    EXPECT_EQ(loop().quit_count(), 1);
    EXPECT_EQ(FrameCount(), 0u);
    EXPECT_EQ(page::LiveCount("held_client"), 0);
  }
};

TEST_F(CloseFaultsTest, ACloseRequestedTwiceEndsOnce) {
  CefRefPtr<RootWindowWin> root = OpenLoaded();
  const HWND frame = root->GetWindowHandle();
  PostMessageW(frame, WM_CLOSE, 0, 0);
  PostMessageW(frame, WM_CLOSE, 0, 0);
  SendMessageW(frame, WM_CLOSE, 0, 0);
  ExpectAllGoneAndOneQuit();
}

TEST_F(CloseFaultsTest, ClosingTheOpenerWhileItsPopupIsBeingCreated) {
  CefRefPtr<RootWindowWin> root = OpenLoaded();
  page::PopupRequest request;
  request.url = ServiceUrl() + "/page?title=Popup";
  ASSERT_TRUE(page::OpenPopup(BrowserIdOf(root), request));
  const HWND opener_frame = root->GetWindowHandle();
  SendMessageW(opener_frame, WM_CLOSE, 0, 0);  // Same turn: the popup is not made yet.
  page::BrowserInfo popup;
  ASSERT_TRUE(PumpUntil([&] {
    std::vector<page::BrowserInfo> browsers = page::Browsers();
    if (IsWindow(opener_frame) || browsers.size() != 1 || !browsers[0].is_popup)
      return false;
    popup = browsers[0];
    return IsWindowVisible(GetAncestor(popup.window, GA_ROOT)) != FALSE;
  }));
  EXPECT_EQ(loop().quit_count(), 0);  // The popup's frame keeps the program alive.
  PostMessageW(GetAncestor(popup.window, GA_ROOT), WM_CLOSE, 0, 0);
  ExpectAllGoneAndOneQuit();
}

TEST_F(CloseFaultsTest, APageThatClosesItselfWhileLoading) {
  CefRefPtr<RootWindowWin> root = manager().OpenRootWindow(true, false, CefRect(), ServiceUrl() + "/page");
  ASSERT_TRUE(PumpUntil([&] { return BrowserIdOf(root) != 0; }));
  ASSERT_TRUE(page::CloseFromPage(BrowserIdOf(root)));  // Before its first load has ended.
  ExpectAllGoneAndOneQuit();
}

TEST_F(CloseFaultsTest, FiveHundredPopupsLeaveNothingBehind) {
  CefRefPtr<RootWindowWin> root = OpenLoaded();
  const int opener = BrowserIdOf(root);
  auto open_and_close_popups = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const size_t before = page::Browsers().size();
      page::PopupRequest request;
      request.url = "about:blank";
      ASSERT_TRUE(page::OpenPopup(opener, request));
      HWND frame = nullptr;
      ASSERT_TRUE(PumpUntil([&] {
        std::vector<page::BrowserInfo> browsers = page::Browsers();
        if (browsers.size() <= before)
          return false;
        frame = GetAncestor(browsers.back().window, GA_ROOT);
        return IsWindowVisible(frame) != FALSE;
      }));
      PostMessageW(frame, WM_CLOSE, 0, 0);
      ASSERT_TRUE(PumpUntil([&] { return !IsWindow(frame) && page::Browsers().size() == before; }));
    }
  };
  auto private_bytes = [] {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters));
    return counters.PrivateUsage;
  };

  open_and_close_popups(50);  // Warm up caches and pools before measuring.
  const size_t windows_before = test_support::TopLevelWindowsOf(GetCurrentProcessId()).size();
  const std::map<std::string, int> runtime_before = cef_standin::test::LiveObjectCounts();
  const SIZE_T memory_before = private_bytes();
  open_and_close_popups(500);
  ASSERT_TRUE(test_support::FlushUiTasks());
  EXPECT_EQ(test_support::TopLevelWindowsOf(GetCurrentProcessId()).size(), windows_before);
  EXPECT_EQ(cef_standin::test::LiveObjectCounts(), runtime_before);
  EXPECT_EQ(page::Browsers().size(), 1u);
  EXPECT_LT(private_bytes(), memory_before + 8 * 1024 * 1024) << "memory grows with popups";
  PostMessageW(root->GetWindowHandle(), WM_CLOSE, 0, 0);
  ExpectAllGoneAndOneQuit();
}

}  // namespace
