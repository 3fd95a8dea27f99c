// The frame's menu bar: refresh, the about box, and the modal-loop notice to the runtime.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "cef_standin/browser_test_api.h"
#include "cef_standin/test_api.h"
#include "resource.h"
#include "tests/support/service_log.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/window_lookup.h"

namespace {

namespace page = cef_standin::browser_test;

// Menu commands and menu-loop messages are sent straight to a frame's window, and their effects
// are read elsewhere: in the test service's request log, the browser's load counts, the about
// dialog and the runtime's record of modal loops. The fixture opens a frame and waits for its
// first load to finish, so a refresh shows up as the second one. Commands are sent, not posted, so
// each has been handled when the call returns; for the modal about box, that means a second thread
// has to close it.
class MenuCommandsTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    root_ = manager().OpenRootWindow(CefRect(), ServiceUrl() + kPage);
    ASSERT_TRUE(PumpUntil("the frame's browser", [&] { return root_->GetBrowser() != nullptr; }));
    ASSERT_TRUE(page::WaitForLoads(root_->GetBrowser()->GetIdentifier(), 1, 15000));
    frame_ = root_->GetWindowHandle();
  }
  void TearDown() override {
    CloseEveryFrame();
    root_ = nullptr;
    ShellFixture::TearDown();
  }

  // Serves both as the address to open and as the filter that picks this frame's requests out of
  // the service log.
  static constexpr const char* kPage = "/page?title=Menu";
  CefRefPtr<RootWindowWin> root_;
  HWND frame_ = nullptr;
};

TEST_F(MenuCommandsTest, MenuBarHoldsRefreshAndAbout) {
  HMENU menu = GetMenu(frame_);
  ASSERT_TRUE(menu);
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  // GetMenuItemID gives -1 for an item that opens a submenu, so these checks also show that both
  // entries are direct commands on the bar.
  EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(IDM_REFRESH));
  EXPECT_EQ(GetMenuItemID(menu, 1), static_cast<UINT>(IDM_ABOUT));
  wchar_t text[32] = {};
  GetMenuStringW(menu, 0, text, 32, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(text), L"刷新(&F5)");
}

TEST_F(MenuCommandsTest, RefreshReloadsBypassingTheCache) {
  // Taken after the fixture's first load, so that load's request is not counted among those of the
  // refresh.
  const int seq = test_support::LastServiceSeq();
  const int id = root_->GetBrowser()->GetIdentifier();
  EXPECT_EQ(SendMessageW(frame_, WM_COMMAND, IDM_REFRESH, 0), 0);
  // The count includes the fixture's own load: one from SetUp plus one from the refresh makes 2.
  ASSERT_TRUE(page::WaitForLoads(id, 2, 15000));
  const std::vector<test_support::ServiceLogEntry> received = test_support::ServiceRequestsAfter(seq, kPage);
  // Exactly one request means that the command reloaded the page once and that the reload really
  // went to the service.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].Header("cache-control"), "no-cache");
  EXPECT_EQ(received[0].Header("pragma"), "no-cache");
}

TEST_F(MenuCommandsTest, RefreshWithoutABrowserChangesNothing) {
  const std::string bare_page = "/page?title=Bare";
  const int seq = test_support::LastServiceSeq();
  CefRefPtr<RootWindowWin> bare = manager().OpenRootWindow(CefRect(), ServiceUrl() + bare_page);
  ASSERT_FALSE(bare->GetBrowser());                                                 // Requested, not yet made.
  EXPECT_EQ(SendMessageW(bare->GetWindowHandle(), WM_COMMAND, IDM_REFRESH, 0), 0);  // Handled all the same.
  EXPECT_TRUE(IsWindow(bare->GetWindowHandle()));
  // The browser that comes later loads its page once, as asked, and the refresh is not kept for it.
  ASSERT_TRUE(PumpUntil("the bare frame's browser", [&] { return bare->GetBrowser() != nullptr; }));
  const int id = bare->GetBrowser()->GetIdentifier();
  ASSERT_TRUE(page::WaitForLoads(id, 1, 15000));
  // Runs the tasks still queued, so a refresh kept for the new browser would have its chance to
  // show before the counts are read.
  ASSERT_TRUE(test_support::FlushUiTasks());
  page::BrowserInfo info;
  ASSERT_TRUE(page::FindBrowser(id, &info));
  EXPECT_EQ(info.loads_finished, 1);
  EXPECT_FALSE(info.is_loading);
  const std::vector<test_support::ServiceLogEntry> received = test_support::ServiceRequestsAfter(seq, bare_page);
  ASSERT_EQ(received.size(), 1u);
  // An ordinary first load lacks the header that a refresh sends, which tells the two apart.
  EXPECT_NE(received[0].Header("cache-control"), "no-cache");
  EXPECT_TRUE(test_support::ServiceRequestsAfter(seq, kPage).empty()) << "nor does it reach another frame";
  // Copied beforehand, so the wait below tests the old window and not whatever the frame object
  // reports after closing.
  const HWND bare_frame = bare->GetWindowHandle();
  PostMessageW(bare_frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil("the bare frame to close", [&] { return !IsWindow(bare_frame); }));
}

TEST_F(MenuCommandsTest, AboutBoxIsModalAndClosesEveryWay) {
  // Esc and Enter are posted because the dialog's message loop turns such keys into commands; a
  // sent message would go straight to the window procedure and skip that step. The button's
  // command needs no translation and is sent directly.
  const struct {
    const char* how;
    void (*close)(HWND box);
  } ways[] = {
      {"button", [](HWND box) { SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }},
      {"Esc", [](HWND box) { PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"Enter", [](HWND box) { PostMessageW(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_RETURN, 0); }},
      {"close box", [](HWND box) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    // The box runs its own modal loop on this thread; a person's hand is another thread.
    std::atomic<bool> checked{false};
    // The other thread writes these and this one reads them only after join(), so they need no
    // lock.
    std::wstring caption, product, button;
    bool frame_disabled = false;
    std::thread hand([&] {
      // Without a box the thread leaves early and `checked` stays false, which fails the assertion
      // after the join.
      const HWND box = test_support::WaitForOwnedDialog(frame_);
      if (!box)
        return;
      caption = test_support::WindowText(box);
      button = test_support::WindowText(GetDlgItem(box, IDOK));
      for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Control ids are compared by their low 16 bits, so the static matches whether its id is
        // reported as -1 or as 65535.
        if ((GetDlgCtrlID(child) & 0xFFFF) == 0xFFFF)  // The unnamed static, id -1.
          product = test_support::WindowText(child);
      }
      // Has to be read before the box is closed, because closing it enables the frame again.
      frame_disabled = !IsWindowEnabled(frame_);
      checked = true;
      way.close(box);
    });
    SendMessageW(frame_, WM_COMMAND, IDM_ABOUT, 0);  // Returns when the box has closed.
    hand.join();
    ASSERT_TRUE(checked);
    EXPECT_EQ(caption, L"关于");
    EXPECT_EQ(product, L"Mornix桌面客户端");
    EXPECT_EQ(button, L"确定");
    EXPECT_TRUE(frame_disabled) << "the box is modal to its frame";
    EXPECT_TRUE(IsWindowEnabled(frame_));
  }
}

TEST_F(MenuCommandsTest, TheMenuLoopIsAnnouncedToTheRuntime) {
  // Drops earlier notices, so the history compared at the end belongs to this test alone.
  cef_standin::test::ClearRecords();
  SendMessageW(frame_, WM_ENTERMENULOOP, FALSE, 0);
  EXPECT_TRUE(cef_standin::test::OSModalLoop());
  SendMessageW(frame_, WM_EXITMENULOOP, FALSE, 0);
  EXPECT_FALSE(cef_standin::test::OSModalLoop());
  SendMessageW(frame_, WM_ENTERMENULOOP, TRUE, 0);  // A shortcut menu: not announced.
  SendMessageW(frame_, WM_EXITMENULOOP, TRUE, 0);
  // Four messages leave two entries: the menu bar's loop gives true and false, the shortcut menu's
  // pair adds nothing.
  EXPECT_EQ(cef_standin::test::OSModalLoopHistory(), (std::vector<bool>{true, false}));
}

}  // namespace
