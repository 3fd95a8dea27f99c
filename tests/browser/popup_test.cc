// Popups through real windows: the page opens a window, the runtime asks the opener's client on
// its IO thread, and the popup gets a frame of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "src/browser/util_win.h"
#include "tests/support/service_log.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/window_lookup.h"

namespace {

namespace page = cef_standin::browser_test;

using test_support::VisibleFrames;

// Watches the UI thread's messages for any attempt to show the hidden window.
class HiddenWindowWatch {
 public:
  HiddenWindowWatch() {
    hidden_ = FindWindowW(test_support::kHiddenWindowClass, nullptr);
    shown_ = false;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, GetCurrentThreadId());
  }
  ~HiddenWindowWatch() { UnhookWindowsHookEx(hook_); }
  bool ever_shown() const { return shown_ || IsWindowVisible(hidden_); }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wparam, LPARAM lparam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (code == HC_ACTION && message->hwnd == hidden_) {
      if (message->message == WM_SHOWWINDOW && message->wParam)
        shown_ = true;
      if (message->message == WM_WINDOWPOSCHANGING &&
          (reinterpret_cast<const WINDOWPOS*>(message->lParam)->flags & SWP_SHOWWINDOW))
        shown_ = true;
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }

  static inline HWND hidden_ = nullptr;
  static inline bool shown_ = false;
  HHOOK hook_;
};

class PopupTest : public ShellFixture {
 protected:
  // The start frame at a sample-service page, loaded.
  CefRefPtr<RootWindowWin> OpenMain(const std::string& path = "/page?title=Main") {
    CefRefPtr<RootWindowWin> root = manager().OpenRootWindow(CefRect(), ServiceUrl() + path);
    EXPECT_TRUE(
        PumpUntil("the frame's browser", [&](test_support::Seen& seen) { return seen(BrowserIdOf(root)) != 0; }));
    EXPECT_TRUE(page::WaitForLoads(BrowserIdOf(root), 1, 15000));
    return root;
  }

  // The newest browser once its frame is shown. Identifiers only grow, so a new popup is the
  // browser newer than any before it (a browser still closing may be counted among those).
  static int NewestBrowserId() {
    int newest = 0;
    for (const page::BrowserInfo& browser : page::Browsers())
      newest = std::max(newest, browser.id);
    return newest;
  }
  page::BrowserInfo WaitForPopupAfter(int newest) {
    page::BrowserInfo popup;
    EXPECT_TRUE(PumpUntil("a newer browser's first load", [&] {
      for (const page::BrowserInfo& browser : page::Browsers()) {
        if (browser.id > newest)
          popup = browser;
      }
      return popup.id != 0 && IsWindowVisible(FrameOf(popup)) != FALSE;
    }));
    return popup;
  }

  // The page of `opener_id` opens `path` of the service with window.open and `features`; the new
  // popup's browser once its frame is shown and its page loaded. Until the popup runs, the opener
  // waits inside window.open, and a script the test runs there meanwhile would run nested in it.
  page::BrowserInfo OpenPopup(int opener_id, const std::string& features, const std::string& path) {
    const int newest = NewestBrowserId();
    EXPECT_TRUE(page::RunScript(opener_id, "window.open('" + ServiceUrl() + path + "', '', '" + features + "')"));
    const page::BrowserInfo popup = WaitForPopupAfter(newest);
    EXPECT_TRUE(popup.id && page::WaitForLoads(popup.id, 1, 15000));
    return popup;
  }

  static HWND FrameOf(const page::BrowserInfo& browser) { return test_support::FrameOf(browser.window); }

  void CloseFrame(HWND frame) { PostMessageW(frame, WM_CLOSE, 0, 0); }

  ::testing::AssertionResult WaitUntilQuit() {
    return PumpUntil("the main loop to quit", [&](test_support::Seen& seen) { return seen(loop().quit_count()) > 0; });
  }
};

// The work area of the screen (the one of this display).
RECT WorkArea() {
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}

// Where a popup frame goes: its size and place as the page asked, kept within the screen's work
// area (size capped, then moved in), so that a person can always reach it.
enum class Placement {
  kSystemDefault,    // no size asked: the system's default place and size
  kAsAsked,          // outer top-left where asked, client area of the asked size
  kAtTopLeftCorner,  // the asked client size, moved in to the work area's top-left corner
  kAtBottomRight,    // the asked client size, moved in to the work area's bottom-right corner
  kFillingWorkArea,  // too large: as large as the work area
};

TEST_F(PopupTest, PopupFramesTakeTheirPlaceAndSizeFromTheFeatures) {
  const SIZE default_size = test_support::SystemDefaultWindowSize();
  const RECT work = WorkArea();

  const struct {
    const char* features;  // as the page writes them for window.open
    Placement placement;
  } cases[] = {
      {"left=100,top=50,width=400,height=300", Placement::kAsAsked},
      {"left=100,top=50", Placement::kSystemDefault},
      {"width=400,height=300", Placement::kAtTopLeftCorner},
      {"", Placement::kSystemDefault},
      {"left=100,top=50,width=99999999,height=99999999", Placement::kFillingWorkArea},
      {"left=100,top=50,width=-400,height=-300", Placement::kSystemDefault},
      {"left=-30000,top=-30000,width=400,height=300", Placement::kAtTopLeftCorner},
      {"left=-99999999,top=-99999999,width=400,height=300", Placement::kAtTopLeftCorner},
      {"left=100000,top=100000,width=400,height=300", Placement::kAtBottomRight},
  };
  CefRefPtr<RootWindowWin> main = OpenMain();
  HiddenWindowWatch hidden_window;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.features);
    const page::BrowserInfo popup = OpenPopup(BrowserIdOf(main), c.features, "/page?title=Popup");
    const HWND frame = FrameOf(popup);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(IsZoomed(frame));
    EXPECT_TRUE(GetMenu(frame));
    RECT window = {}, client = {};
    GetWindowRect(frame, &window);
    GetClientRect(frame, &client);
    switch (c.placement) {
      case Placement::kSystemDefault:
        EXPECT_EQ(window.right - window.left, default_size.cx);
        EXPECT_EQ(window.bottom - window.top, default_size.cy);
        break;
      case Placement::kAsAsked:
        EXPECT_EQ(window.left, 100);
        EXPECT_EQ(window.top, 50);
        EXPECT_EQ(client.right, 400);
        EXPECT_EQ(client.bottom, 300);
        break;
      case Placement::kAtTopLeftCorner:
        EXPECT_EQ(window.left, work.left);
        EXPECT_EQ(window.top, work.top);
        EXPECT_EQ(client.right, 400);
        EXPECT_EQ(client.bottom, 300);
        break;
      case Placement::kAtBottomRight:
        EXPECT_EQ(window.right, work.right);
        EXPECT_EQ(window.bottom, work.bottom);
        EXPECT_EQ(client.right, 400);
        EXPECT_EQ(client.bottom, 300);
        break;
      case Placement::kFillingWorkArea:
        EXPECT_TRUE(EqualRect(&window, &work))
            << "frame (" << window.left << ", " << window.top << ")-(" << window.right << ", " << window.bottom << ")";
        break;
    }
    // The popup's browser moved out of the hidden window and covers the frame's client area.
    RECT browser = {};
    GetWindowRect(popup.window, &browser);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&browser), 2);
    EXPECT_TRUE(EqualRect(&browser, &client));
    EXPECT_FALSE(hidden_window.ever_shown()) << "the hidden window parents popups unseen";
    CloseFrame(frame);
    ASSERT_TRUE(PumpUntil("the popup's frame to close", [&] { return !IsWindow(frame); }));
  }
  EXPECT_EQ(loop().quit_count(), 0);  // The start frame is still open.
  CloseFrame(main->GetWindowHandle());
  EXPECT_TRUE(WaitUntilQuit());
}

// Features at the ends of the int range, as a runtime may pass them on: the frame still lies
// within the work area, never wrapped or inverted.
TEST_F(PopupTest, FeaturesAtTheEndsOfTheIntRangeGiveAFrameWithinTheWorkArea) {
  const RECT work = WorkArea();
  const struct {
    int x, y, width, height;
  } cases[] = {
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {INT_MAX - 10, INT_MIN + 10, 100, 100},
      {0, 0, INT_MAX, 1},
  };
  CefRefPtr<RootWindowWin> main = OpenMain();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.width << " x " << c.height);
    page::PopupRequest request;
    request.url = "about:blank";
    request.features.x = c.x;
    request.features.xSet = true;
    request.features.y = c.y;
    request.features.ySet = true;
    request.features.width = c.width;
    request.features.widthSet = true;
    request.features.height = c.height;
    request.features.heightSet = true;
    const int newest = NewestBrowserId();
    ASSERT_TRUE(page::OpenPopup(BrowserIdOf(main), request));
    const page::BrowserInfo popup = WaitForPopupAfter(newest);
    const HWND frame = FrameOf(popup);
    ASSERT_TRUE(frame);
    RECT window = {}, inside = {};
    GetWindowRect(frame, &window);
    EXPECT_GT(window.right, window.left);
    EXPECT_GT(window.bottom, window.top);
    EXPECT_TRUE(IntersectRect(&inside, &window, &work) && EqualRect(&inside, &window))
        << "frame (" << window.left << ", " << window.top << ")-(" << window.right << ", " << window.bottom << ")";
    CloseFrame(frame);
    ASSERT_TRUE(PumpUntil("the popup's frame to close", [&] { return !IsWindow(frame); }));
  }
  CloseFrame(main->GetWindowHandle());
  EXPECT_TRUE(WaitUntilQuit());
}

TEST(PlaceWithinAreaTest, CapsTheSizeThenMovesTheWindowIn) {
  const RECT area = {0, 0, 1280, 800};
  const struct {
    const char* what;
    int64_t x, y, width, height;
    RECT placed;
  } cases[] = {
      {"inside stays", 100, 50, 400, 300, {100, 50, 500, 350}},
      {"past the left and top", -30000, -30000, 400, 300, {0, 0, 400, 300}},
      {"past the right and bottom", 1200, 700, 400, 300, {880, 500, 1280, 800}},
      {"larger than the area", 100, 50, 5000, 5000, {0, 0, 1280, 800}},
      {"at the ends of int", INT_MAX, INT_MIN, INT_MAX, INT_MAX, {0, 0, 1280, 800}},
      {"beyond int", int64_t{INT_MAX} * 4, int64_t{INT_MIN} * 4, 10, 10, {1270, 0, 1280, 10}},
      {"no size", 10, 10, 0, -5, {10, 10, 10, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RECT placed = PlaceWithinArea(c.x, c.y, c.width, c.height, area);
    EXPECT_TRUE(EqualRect(&placed, &c.placed))
        << "(" << placed.left << ", " << placed.top << ")-(" << placed.right << ", " << placed.bottom << ")";
  }
  const RECT shifted = {-1280, 100, 0, 900};  // A screen left of the first.
  const RECT placed = PlaceWithinArea(-30000, 0, 400, 300, shifted);
  const RECT expected = {-1280, 100, -880, 400};
  EXPECT_TRUE(EqualRect(&placed, &expected));
}

TEST_F(PopupTest, TheLoopEndsOnlyWithTheLastFrame) {
  CefRefPtr<RootWindowWin> main = OpenMain();
  const page::BrowserInfo popup = OpenPopup(BrowserIdOf(main), "", "/page?title=Popup");
  const page::BrowserInfo nested = OpenPopup(popup.id, "", "/page?title=Nested");
  EXPECT_EQ(VisibleFrames().size(), 3u);

  const HWND main_frame = main->GetWindowHandle();
  CloseFrame(main_frame);
  ASSERT_TRUE(PumpUntil("the main frame to close", [&] { return !IsWindow(main_frame); }));
  ASSERT_TRUE(test_support::FlushUiTasks());
  EXPECT_EQ(loop().quit_count(), 0);

  // A popup that closes itself.
  ASSERT_TRUE(page::RunScript(nested.id, "window.close()"));
  ASSERT_TRUE(PumpUntil("the nested popup's frame gone, one frame left",
                        [&] { return !IsWindow(FrameOf(nested)) && VisibleFrames().size() == 1; }));
  EXPECT_EQ(loop().quit_count(), 0);

  CloseFrame(FrameOf(popup));
  EXPECT_TRUE(WaitUntilQuit());
  ASSERT_TRUE(test_support::FlushUiTasks());
  EXPECT_EQ(loop().quit_count(), 1);
  EXPECT_TRUE(VisibleFrames().empty());
}

// The runtime's leave-or-stay dialog owned by `frame`, answered with `button` by a person's click.
void AnswerLeaveDialog(HWND frame, int button, std::wstring* message, std::atomic<bool>* answered) {
  const HWND dialog = test_support::WaitForOwnedDialog(frame);
  if (!dialog)
    return;
  *message = test_support::WindowText(GetDlgItem(dialog, 0xFFFF));
  PostMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
  *answered = true;
}

TEST_F(PopupTest, AnEditPageWithUnsavedChangesAsksBeforeItsFrameCloses) {
  CefRefPtr<RootWindowWin> main = OpenMain("/orders/edit");
  const HWND frame = main->GetWindowHandle();
  const HWND browser = main->GetBrowser()->GetHost()->GetWindowHandle();
  const std::wstring unsaved = L"编辑订单 - 未保存";
  // A person clicks into the note and types; until the engine shows the page, again.
  for (int attempt = 0; attempt < 30 && test_support::WindowText(frame) != unsaved; ++attempt) {
    PostMessageW(browser, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 58));
    PostMessageW(browser, WM_LBUTTONUP, 0, MAKELPARAM(200, 58));
    PostMessageW(browser, WM_CHAR, 'x', 1);
    PumpUntil(
        "the frame's title", [&](test_support::Seen& seen) { return seen(test_support::WindowText(frame)) == unsaved; },
        500);
  }
  ASSERT_EQ(test_support::WindowText(frame), unsaved);

  for (const int button : {IDCANCEL, IDOK}) {  // Stay, then leave.
    std::wstring message;
    std::atomic<bool> answered{false};
    std::thread person(AnswerLeaveDialog, frame, button, &message, &answered);
    PostMessageW(frame, WM_CLOSE, 0, 0);
    if (button == IDCANCEL) {
      EXPECT_TRUE(PumpUntil("the person to answer the leave dialog", [&] { return answered.load(); }));
      person.join();
      ASSERT_TRUE(test_support::FlushUiTasks());
      EXPECT_TRUE(IsWindow(frame));
      EXPECT_TRUE(main->GetBrowser());  // Neither closing nor closed was reported.
      EXPECT_EQ(test_support::WindowText(frame), unsaved);
    } else {
      EXPECT_TRUE(WaitUntilQuit());
      person.join();
      EXPECT_FALSE(IsWindow(frame));
    }
    EXPECT_EQ(message, L"Is it OK to leave/reload this page?");
  }
}

TEST_F(PopupTest, ALoginInAPopupIsSeenByTheMainFrame) {
  CefRefPtr<RootWindowWin> main = OpenMain("/account/Logout");
  const page::BrowserInfo popup = OpenPopup(BrowserIdOf(main), "", "/account/Login?auto=1");
  const int seq = test_support::LastServiceSeq();
  ASSERT_TRUE(page::Navigate(BrowserIdOf(main), ServiceUrl() + "/orders"));
  ASSERT_TRUE(page::WaitForLoads(BrowserIdOf(main), 2, 15000));
  const std::vector<test_support::ServiceLogEntry> received = test_support::ServiceRequestsAfter(seq, "/orders");
  ASSERT_EQ(received.size(), 1u);
  EXPECT_NE(received[0].Header("cookie").find("MornixSession="), std::string::npos);
  page::BrowserInfo info;
  ASSERT_TRUE(page::FindBrowser(BrowserIdOf(main), &info));
  EXPECT_EQ(info.title, "订单 - Mornix");
  CloseFrame(FrameOf(popup));
  CloseFrame(main->GetWindowHandle());
  EXPECT_TRUE(WaitUntilQuit());
}

TEST_F(PopupTest, TwentyPopupsOpenedInOneLoopAllOpen) {
  CefRefPtr<RootWindowWin> main = OpenMain();
  ASSERT_TRUE(page::RunScript(BrowserIdOf(main), "for (let i = 0; i < 20; ++i) window.open('" + ServiceUrl() +
                                                     "/page?title=Many', '', 'width=300,height=200')"));
  EXPECT_TRUE(PumpUntil(
      "21 visible frames", [](test_support::Seen& seen) { return seen(VisibleFrames().size()) == 21; }, 60000));
  for (HWND frame : VisibleFrames())
    CloseFrame(frame);
  EXPECT_TRUE(WaitUntilQuit());
  ASSERT_TRUE(test_support::FlushUiTasks());
  EXPECT_EQ(loop().quit_count(), 1);
  // The engine ends a closed page's target after the close was asked for.
  EXPECT_TRUE(
      PumpUntil("no live popup targets", [](test_support::Seen& seen) { return seen(page::LivePopupTargets()) == 0; }));
}

// A person logged in clicks an order number on the order list: the page opens the order's
// details with window.open and its size, and the popup's frame shows them at that size.
TEST_F(PopupTest, AnOrderClickedOnTheOrderListOpensItsDetailsInAFrameOfTheAskedSize) {
  CefRefPtr<RootWindowWin> main = OpenMain("/account/Login?auto=1");
  page::BrowserInfo list;
  ASSERT_TRUE(page::FindBrowser(BrowserIdOf(main), &list));
  ASSERT_EQ(list.title, "订单 - Mornix");
  const int seq = test_support::LastServiceSeq();
  const int newest = NewestBrowserId();
  const POINT second_order = {100, 148 + 32};  // MX-1002's number
  PostMessageW(list.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(second_order.x, second_order.y));
  PostMessageW(list.window, WM_LBUTTONUP, 0, MAKELPARAM(second_order.x, second_order.y));
  const page::BrowserInfo details = WaitForPopupAfter(newest);
  ASSERT_TRUE(details.id);
  const HWND frame = FrameOf(details);
  // Its page knows the list that opened it.
  EXPECT_TRUE(PumpUntil("the popup's title", [&](test_support::Seen& seen) {
    return seen(test_support::WindowText(frame)) == L"订单 MX-1002 - Mornix · 来自订单列表";
  }));

  RECT window = {}, client = {}, browser = {};
  GetWindowRect(frame, &window);
  GetClientRect(frame, &client);
  EXPECT_EQ(window.left, 0);  // No place asked for: the frame's start.
  EXPECT_EQ(window.top, 0);
  EXPECT_EQ(client.right, 480);
  EXPECT_EQ(client.bottom, 360);
  GetWindowRect(details.window, &browser);
  MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&browser), 2);
  EXPECT_TRUE(EqualRect(&browser, &client));
  EXPECT_EQ(test_support::ServiceRequestsAfter(seq, "/orders/MX-1002").size(), 1u);
  EXPECT_TRUE(test_support::ServiceRequestsAfter(seq, "/orders").empty()) << "the list itself stayed";

  // Its 关闭 button closes the popup from its page; the list stays.
  ASSERT_TRUE(page::RunScript(details.id, "document.getElementById('close').click()"));
  EXPECT_TRUE(PumpUntil("the popup's frame to close", [&] { return !IsWindow(frame); }));
  EXPECT_TRUE(IsWindowVisible(main->GetWindowHandle()));
  CloseFrame(main->GetWindowHandle());
  EXPECT_TRUE(WaitUntilQuit());
}

}  // namespace
