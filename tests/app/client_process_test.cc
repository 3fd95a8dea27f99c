// The shipped program as a process, driven as a person drives it: find its windows, send them
// messages, read titles and rectangles.
#include <gtest/gtest.h>

#include <string>

#include "cef_standin/browser_test_api.h"
#include "tests/support/test_support.h"

namespace {

namespace page = cef_standin::browser_test;
using test_support::ChildProcess;

class ClientProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = test_support::MakeTempFolder(L"client"); }
  void TearDown() override { test_support::RemoveTree(folder_); }

  // Starts client.exe in the test's working folder and waits for its frame and browser window.
  void Start(ChildProcess& client, const std::wstring& arguments = L"", int show_command = -1) {
    ASSERT_TRUE(client.Start(test_support::ExecutableFolder() + L"client.exe", arguments, {}, folder_, show_command));
    frame_ = client.WaitForWindow(L"CEFCLIENT");
    ASSERT_TRUE(frame_);
    ASSERT_TRUE(test_support::PumpUntil([&] { return BrowserWindow() != nullptr; }));
  }

  HWND BrowserWindow() const { return FindWindowExW(frame_, nullptr, page::kBrowserWindowClass, nullptr); }

  bool WaitForTitle(const std::wstring& title) {
    return test_support::PumpUntil([&] { return test_support::WindowText(frame_) == title; });
  }

  // Closes the frame as its close box does and expects a clean end with no window left.
  void CloseAndExpectCleanExit(ChildProcess& client) {
    PostMessageW(frame_, WM_CLOSE, 0, 0);
    DWORD exit_code = 99;
    ASSERT_TRUE(client.WaitForExit(20000, &exit_code));
    EXPECT_EQ(exit_code, 0u);
    EXPECT_TRUE(test_support::TopLevelWindowsOf(client.id()).empty());
  }

  std::wstring folder_;
  HWND frame_ = nullptr;
};

TEST_F(ClientProcessTest, OpensTheLoginPageInAMaximisedFrameAndEndsWithZero) {
  ChildProcess client;
  Start(client, L"--url=http://elsewhere.example/ --locale=en-US arbitrary words");  // No switch of ours.
  EXPECT_TRUE(IsZoomed(frame_));
  EXPECT_TRUE(GetMenu(frame_));  // Its items are read in-process: Wine keeps menus per process.

  // Once laid out, the browser window covers the whole client area.
  EXPECT_TRUE(test_support::PumpUntil([&] {
    RECT client_rect = {}, browser_rect = {};
    GetClientRect(frame_, &client_rect);
    GetWindowRect(BrowserWindow(), &browser_rect);
    MapWindowPoints(nullptr, frame_, reinterpret_cast<POINT*>(&browser_rect), 2);
    return EqualRect(&client_rect, &browser_rect) != FALSE;
  }));

  EXPECT_TRUE(WaitForTitle(L"登录 - Mornix")) << "the caption follows the login page's title";

  // Restored, the frame has the system's default size.
  SendMessageW(frame_, WM_SYSCOMMAND, SC_RESTORE, 0);
  RECT restored = {};
  GetWindowRect(frame_, &restored);
  const SIZE expected = test_support::SystemDefaultWindowSize();
  EXPECT_EQ(restored.right - restored.left, expected.cx);
  EXPECT_EQ(restored.bottom - restored.top, expected.cy);

  CloseAndExpectCleanExit(client);
}

TEST_F(ClientProcessTest, AShortcutAskingForMinimisedStillGetsAMaximisedFrame) {
  ChildProcess client;
  Start(client, L"", SW_SHOWMINNOACTIVE);
  EXPECT_TRUE(IsZoomed(frame_));
  EXPECT_FALSE(IsIconic(frame_));
  CloseAndExpectCleanExit(client);
}

TEST_F(ClientProcessTest, ASessionCookieIsSentAgainAfterARestart) {
  {
    ChildProcess client;
    Start(client);
    ASSERT_TRUE(WaitForTitle(L"登录 - Mornix"));
    std::string reply;
    ASSERT_TRUE(page::SendPageCommand(BrowserWindow(), "navigate http://127.0.0.1:8765/account/Login?auto=1", &reply))
        << reply;
    ASSERT_TRUE(WaitForTitle(L"订单 - Mornix"));
    CloseAndExpectCleanExit(client);
  }
  // The cookie store lives under "cookie" in the working folder.
  EXPECT_NE(GetFileAttributesW((folder_ + L"\\cookie").c_str()), INVALID_FILE_ATTRIBUTES);
  {
    ChildProcess client;
    Start(client);
    EXPECT_TRUE(WaitForTitle(L"订单 - Mornix")) << "still logged in: the login page sends us to the orders";
    CloseAndExpectCleanExit(client);
  }
}

}  // namespace
