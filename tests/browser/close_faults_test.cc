// Closing under pressure: closes that race creation, repeated closes, and a long run of popups
// that must leave nothing behind.
#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "cef_standin/test_api.h"
#include "include/base/cef_bind.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/window_lookup.h"

namespace {

namespace page = cef_standin::browser_test;

class CloseFaultsTest : public ShellFixture {
 protected:
  CefRefPtr<RootWindowWin> OpenLoaded() {
    CefRefPtr<RootWindowWin> root = manager().OpenRootWindow(CefRect(), ServiceUrl() + "/page?title=Main");
    EXPECT_TRUE(
        PumpUntil("the frame's browser", [&](test_support::Seen& seen) { return seen(BrowserIdOf(root)) != 0; }));
    EXPECT_TRUE(page::WaitForLoads(BrowserIdOf(root), 1, 15000));
    return root;
  }

  // Every frame, browser and client is gone, and the loop was told to quit exactly once.
  void ExpectAllGoneAndOneQuit() {
    EXPECT_TRUE(PumpUntil("the quit and every browser gone", [&](test_support::Seen& seen) {
      return loop().quit_count() > 0 && seen(page::Browsers().size()) == 0;
    }));
    ASSERT_TRUE(test_support::FlushUiTasks());
    EXPECT_EQ(loop().quit_count(), 1);
    EXPECT_TRUE(test_support::Frames().empty());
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

// Holds the UI thread inside the first message of `when` sent to `hwnd`, runs `action` there,
// and lets the thread go on.
class HoldUiThreadAt {
 public:
  HoldUiThreadAt(HWND hwnd, UINT when, std::function<void()> action) {
    hwnd_ = hwnd;
    when_ = when;
    action_ = std::move(action);
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, GetCurrentThreadId());
  }
  ~HoldUiThreadAt() {
    UnhookWindowsHookEx(hook_);
    action_ = nullptr;
  }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wparam, LPARAM lparam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (code == HC_ACTION && message->hwnd == hwnd_ && message->message == when_ && action_) {
      std::function<void()> action = std::move(action_);
      action_ = nullptr;
      action();
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }

  static inline HWND hwnd_ = nullptr;
  static inline UINT when_ = 0;
  static inline std::function<void()> action_;
  HHOOK hook_;
};

// A page asks for a popup just as the person closes its frame. The runtime's IO thread is held
// until a chosen moment of the close, then allowed to ask the client; the UI thread waits there
// until the client has answered. Allowed while the opener's window still exists, the popup opens
// and keeps the program alive; allowed once that window is gone, the runtime never makes it, and
// its frame neither lingers nor delays the single quit.
TEST_F(CloseFaultsTest, APopupAllowedWhileItsOpenerClosesOpensOrLeavesNothing) {
  using cef_standin::test::CloseOrder;
  enum class Popup { kOpens, kNeverMade };
  const struct {
    const char* what;
    UINT allowed_at;  // The opener frame's message during which the client allows the popup.
    CloseOrder order;
    Popup popup;
  } cases[] = {
      // The engine's answer to the close comes after the popup was made.
      {"allowed as the person closes, every step deferred", WM_CLOSE, CloseOrder::kStepsDeferred, Popup::kOpens},
      // The runtime's WM_CLOSE, posted inside the close request, comes before the popup is made.
      {"allowed as the person closes, as the real runtime", WM_CLOSE, CloseOrder::kAsTheRealRuntime, Popup::kNeverMade},
      {"allowed after the opener's window went", WM_NCDESTROY, CloseOrder::kAsTheRealRuntime, Popup::kNeverMade},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cef_standin::test::SetCloseOrder(c.order);
    const int quits_before = loop().quit_count();
    CefRefPtr<RootWindowWin> root = OpenLoaded();
    const HWND opener_frame = root->GetWindowHandle();
    HANDLE io_may_go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE client_answered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CefPostTask(TID_IO, base::Bind(
                            +[](HANDLE event) { WaitForSingleObject(event, 10000); }, io_may_go));
    page::PopupRequest request;
    request.url = ServiceUrl() + "/page?title=Popup";
    ASSERT_TRUE(page::OpenPopup(BrowserIdOf(root), request));  // Queued behind the held IO thread.
    CefPostTask(TID_IO, base::Bind(
                            +[](HANDLE event) { SetEvent(event); }, client_answered));
    {
      HoldUiThreadAt hold(opener_frame, c.allowed_at, [&] {
        SetEvent(io_may_go);
        WaitForSingleObject(client_answered, 10000);
      });
      root = nullptr;
      SendMessageW(opener_frame, WM_CLOSE, 0, 0);
      ASSERT_TRUE(PumpUntil("the opener's frame to close", [&] { return !IsWindow(opener_frame); }));
    }
    ASSERT_EQ(WaitForSingleObject(client_answered, 0), WAIT_OBJECT_0);
    if (c.popup == Popup::kOpens) {
      page::BrowserInfo popup;
      ASSERT_TRUE(PumpUntil("the popup's browser", [&] {
        std::vector<page::BrowserInfo> browsers = page::Browsers();
        if (browsers.size() != 1 || !browsers[0].is_popup)
          return false;
        popup = browsers[0];
        return IsWindowVisible(test_support::FrameOf(popup.window)) != FALSE;
      }));
      ASSERT_TRUE(test_support::FlushUiTasks());
      EXPECT_EQ(loop().quit_count(), quits_before);  // The popup's frame keeps the program alive.
      PostMessageW(test_support::FrameOf(popup.window), WM_CLOSE, 0, 0);
    }
    EXPECT_TRUE(PumpUntil("a further quit and every browser gone", [&](test_support::Seen& seen) {
      return loop().quit_count() > quits_before && seen(page::Browsers().size()) == 0;
    }));
    ASSERT_TRUE(test_support::FlushUiTasks());
    ASSERT_TRUE(test_support::FlushUiTasks());
    EXPECT_EQ(loop().quit_count(), quits_before + 1);
    EXPECT_EQ(manager().RootWindowCount(), 0u) << "a frame still waits for a popup that never comes";
    EXPECT_TRUE(test_support::Frames().empty());
    EXPECT_EQ(page::LiveCount("held_client"), 0);
    CloseHandle(io_may_go);
    CloseHandle(client_answered);
  }
  cef_standin::test::SetCloseOrder(CloseOrder::kAsTheRealRuntime);
}

// The person closes a frame before its browser came, beside another; the runtime had queued that
// browser but fails to make it and reports nothing. Once the person closes the frame they can
// see, the program ends and the hidden frame goes with it.
TEST_F(CloseFaultsTest, AFrameWhoseBrowserNeverComesGoesWhenNothingIsLeftInSight) {
  CefRefPtr<RootWindowWin> seen = OpenLoaded();
  page::FailNextBrowserCreation();
  CefRefPtr<RootWindowWin> waiting = manager().OpenRootWindow(CefRect(), ServiceUrl() + "/page");
  const HWND hidden_frame = waiting->GetWindowHandle();
  waiting = nullptr;
  SendMessageW(hidden_frame, WM_CLOSE, 0, 0);
  ASSERT_TRUE(IsWindow(hidden_frame));
  EXPECT_FALSE(IsWindowVisible(hidden_frame));
  ASSERT_TRUE(test_support::FlushUiTasks());
  EXPECT_EQ(page::Browsers().size(), 1u);  // It never came.

  PostMessageW(seen->GetWindowHandle(), WM_CLOSE, 0, 0);
  seen = nullptr;
  ExpectAllGoneAndOneQuit();
  EXPECT_FALSE(IsWindow(hidden_frame));
  EXPECT_EQ(manager().RootWindowCount(), 0u);
}

// A frame off every screen (the screen it was on went, or it was moved off) cannot be seen, so
// nobody would close it: once the person closed the frames they could see, it closes too.
TEST_F(CloseFaultsTest, AFrameOffEveryScreenDoesNotKeepTheProgramAlive) {
  CefRefPtr<RootWindowWin> root = OpenLoaded();
  ASSERT_TRUE(page::RunScript(BrowserIdOf(root),
                              "window.open('" + ServiceUrl() + "/page?title=Away', '', 'width=300,height=200')"));
  HWND away = nullptr;
  ASSERT_TRUE(PumpUntil("the popup's visible frame",
                        [&] { return (away = test_support::OtherVisibleFrame(root->GetWindowHandle())) != nullptr; }));
  SetWindowPos(away, nullptr, -30000, -30000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_FALSE(MonitorFromWindow(away, MONITOR_DEFAULTTONULL));
  PostMessageW(root->GetWindowHandle(), WM_CLOSE, 0, 0);
  root = nullptr;
  ExpectAllGoneAndOneQuit();
  EXPECT_FALSE(IsWindow(away));
}

TEST_F(CloseFaultsTest, APageThatClosesItselfWhileLoading) {
  CefRefPtr<RootWindowWin> root = manager().OpenRootWindow(CefRect(), ServiceUrl() + "/page");
  ASSERT_TRUE(PumpUntil("the frame's browser", [&](test_support::Seen& seen) { return seen(BrowserIdOf(root)) != 0; }));
  ASSERT_TRUE(page::CloseFromPage(BrowserIdOf(root)));  // Before its first load has ended.
  ExpectAllGoneAndOneQuit();
}

// A main page that opened with the frame may close itself, as a window a script opened may: a
// person clicks the page's close button, the frame closes as it would for the caption's, and the
// program ends with it.
TEST_F(CloseFaultsTest, AMainPageThatCallsWindowCloseEndsItsFrameAndTheProgram) {
  CefRefPtr<RootWindowWin> root = OpenLoaded();
  const HWND frame = root->GetWindowHandle();
  const HWND browser = root->GetBrowser()->GetHost()->GetWindowHandle();
  ASSERT_TRUE(page::RunScript(BrowserIdOf(root),
                              "document.body.insertAdjacentHTML('beforeend', '<button onclick=\"window.close()\" "
                              "style=\"position:fixed;left:0;top:0;width:200px;height:100px;border:0;"
                              "background:rgb(0,128,0)\">close</button>')"));
  ASSERT_TRUE(PumpUntil("the close button painted", [&](test_support::Seen& seen) {
    HDC dc = GetDC(browser);
    const COLORREF pixel = GetPixel(dc, 100, 90);
    ReleaseDC(browser, dc);
    return seen(static_cast<unsigned long>(pixel)) == RGB(0, 128, 0);
  }));
  PostMessageW(browser, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 90));
  PostMessageW(browser, WM_LBUTTONUP, 0, MAKELPARAM(100, 90));
  root = nullptr;
  ExpectAllGoneAndOneQuit();
  EXPECT_FALSE(IsWindow(frame));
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
      ASSERT_TRUE(PumpUntil("the popup's browser", [&] {
        std::vector<page::BrowserInfo> browsers = page::Browsers();
        if (browsers.size() <= before)
          return false;
        frame = test_support::FrameOf(browsers.back().window);
        return IsWindowVisible(frame) != FALSE;
      }));
      PostMessageW(frame, WM_CLOSE, 0, 0);
      ASSERT_TRUE(PumpUntil("the frame closed and its browser gone", [&](test_support::Seen& seen) {
        return !IsWindow(frame) && seen(page::Browsers().size()) == before;
      }));
    }
  };
  auto private_bytes = [] {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters));
    return counters.PrivateUsage;
  };

  open_and_close_popups(50);  // Warm up caches and pools before measuring.
  // Tasks still waiting from the opener's load are not kept by the popups: the count is taken
  // once they have run.
  ASSERT_TRUE(PumpUntil(
      "the opener's waiting tasks to run",
      [](test_support::Seen& seen) { return seen(cef_standin::test::LiveObjectCounts()["queued_task"]) == 0; }, 20000));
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
