// Frame windows through real windows and the runtime: creation, layout, closing.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/shell_fixture.h"
#include "tests/support/window_lookup.h"

namespace {

using test_support::ClassName;
using test_support::WindowText;

RECT ClientRectOf(HWND hwnd) {
  RECT rect = {};
  GetClientRect(hwnd, &rect);
  return rect;
}

// Null until the browser has come, which lets OpenAndWaitForBrowser poll it.
HWND BrowserWindowOf(const CefRefPtr<RootWindowWin>& root) {
  CefRefPtr<CefBrowser> browser = root->GetBrowser();
  return browser ? browser->GetHost()->GetWindowHandle() : nullptr;
}

class RootWindowTest : public ShellFixture {
 protected:
  // Waits for the browser's window only, not for its page, so tests that need the title wait for
  // it themselves. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
  // function that returns a value; after a timeout the caller still gets the frame.
  CefRefPtr<RootWindowWin> OpenAndWaitForBrowser(const std::string& url) {
    CefRefPtr<RootWindowWin> root = manager().OpenRootWindow(CefRect(), url);
    EXPECT_TRUE(PumpUntil("the frame's browser window",
                          [&](test_support::Seen& seen) { return seen(BrowserWindowOf(root)) != nullptr; }));
    return root;
  }

  void CloseAndWaitForQuit(HWND frame) {
    // The close request is posted, so it is handled while PumpUntil pumps. By the time the loop is
    // told to quit, the window must already be destroyed.
    PostMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(
        PumpUntil("the main loop to quit", [&](test_support::Seen& seen) { return seen(loop().quit_count()) > 0; }));
    EXPECT_FALSE(IsWindow(frame));
  }
};

TEST_F(RootWindowTest, StartFrameIsMaximisedWithMenuAndBrowserOverTheClientArea) {
  CefRefPtr<RootWindowWin> root = OpenAndWaitForBrowser(ServiceUrl() + "/page?title=Hello&text=x");
  const HWND frame = root->GetWindowHandle();
  ASSERT_TRUE(frame);
  EXPECT_EQ(ClassName(frame), test_support::kFrameClass);
  EXPECT_TRUE(IsWindowVisible(frame));
  EXPECT_TRUE(IsZoomed(frame));
  // WS_OVERLAPPEDWINDOW is several bits together, so the masked style is compared with the whole
  // set. Other bits, such as those for visible and maximised, are left out by the mask.
  EXPECT_EQ(GetWindowLongPtrW(frame, GWL_STYLE) & (WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN),
            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);
  ASSERT_TRUE(GetMenu(frame));
  EXPECT_EQ(GetMenuItemCount(GetMenu(frame)), 2);

  const HWND browser = BrowserWindowOf(root);
  EXPECT_EQ(GetParent(browser), frame);
  RECT browser_rect = {};
  GetWindowRect(browser, &browser_rect);
  // Brings the browser's screen rectangle into the frame's client coordinates, so that an offset
  // would fail the comparison as well as a wrong size.
  MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&browser_rect), 2);
  const RECT client = ClientRectOf(frame);
  EXPECT_TRUE(EqualRect(&browser_rect, &client));

  EXPECT_TRUE(PumpUntil("the caption \"Hello\"", [&](test_support::Seen& seen) {
    return seen(WindowText(frame)) == L"Hello";
  })) << "caption follows the page title";
  CloseAndWaitForQuit(frame);
  // The helper only waits for a count above 0; this line also rules out a second quit.
  EXPECT_EQ(loop().quit_count(), 1);
}

TEST_F(RootWindowTest, EmptyUrlOpensTheStartPage) {
  CefRefPtr<RootWindowWin> root = OpenAndWaitForBrowser("");
  EXPECT_TRUE(PumpUntil("the caption \"登录 - Mornix\"", [&](test_support::Seen& seen) {
    return seen(WindowText(root->GetWindowHandle())) == L"登录 - Mornix";
  }));
  // The address is compared with the context's own start address, so the caption alone does not
  // decide the test.
  EXPECT_EQ(root->GetBrowser()->GetMainFrame()->GetURL().ToString(), context().StartUrl());
  CloseAndWaitForQuit(root->GetWindowHandle());
}

TEST_F(RootWindowTest, MinimisingShrinksTheBrowserAndRestoringFillsTheClientArea) {
  CefRefPtr<RootWindowWin> root = OpenAndWaitForBrowser(ServiceUrl() + "/page?title=T");
  const HWND frame = root->GetWindowHandle();
  const HWND browser = BrowserWindowOf(root);

  SendMessageW(frame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(IsIconic(frame));
  RECT rect = ClientRectOf(browser);
  EXPECT_EQ(rect.right, 0);
  EXPECT_EQ(rect.bottom, 0);
  // The browser is shrunk and not hidden. IsWindowVisible goes by the visible style of the window
  // and its parents, which minimising leaves set.
  EXPECT_TRUE(IsWindowVisible(browser));

  SendMessageW(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
  rect = ClientRectOf(browser);
  const RECT client = ClientRectOf(frame);
  // Both client rectangles start at 0, 0, so this compares sizes only. The next check keeps two
  // empty areas from passing.
  EXPECT_TRUE(EqualRect(&rect, &client));
  EXPECT_GT(rect.right, 0);
  CloseAndWaitForQuit(frame);
}

TEST_F(RootWindowTest, RestoringTheStartFrameGivesTheSystemDefaultSize) {
  CefRefPtr<RootWindowWin> root = OpenAndWaitForBrowser(ServiceUrl() + "/page?title=T");
  const HWND frame = root->GetWindowHandle();
  // The frame starts maximised, so this restore is the first time its normal size shows.
  SendMessageW(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
  RECT restored = {};
  GetWindowRect(frame, &restored);
  const SIZE expected = test_support::SystemDefaultWindowSize();
  EXPECT_EQ(restored.right - restored.left, expected.cx);
  EXPECT_EQ(restored.bottom - restored.top, expected.cy);
  CloseAndWaitForQuit(frame);
}

TEST_F(RootWindowTest, FrameIsReportedGoneOnceWhenTheBrowserClosesFirst) {
  CefRefPtr<RootWindowWin> root = OpenAndWaitForBrowser(ServiceUrl() + "/page?title=T");
  const HWND frame = root->GetWindowHandle();
  root->GetBrowser()->GetHost()->CloseBrowser(true);  // Skips the page and the frame's close request.
  EXPECT_TRUE(PumpUntil("the frame's window to go", [&] { return !IsWindow(frame); }));
  EXPECT_TRUE(
      PumpUntil("the main loop to quit", [&](test_support::Seen& seen) { return seen(loop().quit_count()) > 0; }));
  // Runs the tasks still waiting, so that a second report of the same frame would have been
  // counted before the final check.
  ASSERT_TRUE(test_support::FlushUiTasks());
  EXPECT_EQ(loop().quit_count(), 1);
}

TEST_F(RootWindowTest, HiddenWindowExistsWithTheManagerAndIsNeverVisible) {
  // No frame is opened in this test, so the window found here exists through the fixture's set-up
  // alone.
  HWND hidden = FindWindowW(test_support::kHiddenWindowClass, nullptr);
  ASSERT_TRUE(hidden);
  EXPECT_FALSE(IsWindowVisible(hidden));
  const LONG_PTR style = GetWindowLongPtrW(hidden, GWL_STYLE);
  EXPECT_EQ(style & (WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);
  // IsWindowVisible is also false for a window whose parent is hidden, so the window's own style
  // bit is checked as well.
  EXPECT_EQ(style & WS_VISIBLE, 0);
  EXPECT_EQ(GetWindowTextLengthW(hidden), 0);
  EXPECT_FALSE(GetParent(hidden));
}

}  // namespace
