// What a person meets in the page: keys, external schemes, titles, location, drags and plug-ins,
// through the real runtime and real windows (downloads: download_test.cc).
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "cef_standin/browser_test_api.h"
#include "tests/support/page_paint.h"
#include "tests/support/service_log.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/window_lookup.h"

namespace {

namespace page = cef_standin::browser_test;

// Each test starts with one open frame that has finished loading kPage once. That first load
// counts, so tests that cause a single further load wait for a total of 2, and tests that load
// repeatedly read Loads() first and wait for one more.
class PageBehaviourTest : public ShellFixture {
 protected:
  // The browser arrives some time after OpenRootWindow returns, so its id and window handles can
  // only be read once GetBrowser() is non-null. A failed ASSERT here skips the test body, but
  // TearDown still runs.
  void SetUp() override {
    ShellFixture::SetUp();
    root_ = manager().OpenRootWindow(CefRect(), ServiceUrl() + kPage);
    ASSERT_TRUE(PumpUntil("the frame's browser", [&] { return root_->GetBrowser() != nullptr; }));
    id_ = root_->GetBrowser()->GetIdentifier();
    ASSERT_TRUE(page::WaitForLoads(id_, 1, 15000));
    frame_ = root_->GetWindowHandle();
    browser_ = root_->GetBrowser()->GetHost()->GetWindowHandle();
  }
  // The frames close while root_ still holds the frame object. The reference is dropped before the
  // base class tears down, so the fixture keeps no frame alive past that point.
  void TearDown() override {
    CloseEveryFrame();
    root_ = nullptr;
    ShellFixture::TearDown();
  }

  // This is the running total for this browser, not the loads since the last call. Read it before
  // the action that loads: with a total of 3, the test then waits for 4.
  int Loads() const {
    page::BrowserInfo info;
    page::FindBrowser(id_, &info);
    return info.loads_finished;
  }

  // The developer-tools frame, once it is visible; null at the deadline.
  HWND WaitForToolsFrame() const {
    // The condition stores what it finds on each poll, so the result of PumpUntil can be ignored:
    // a timeout leaves null here, and the callers check for that.
    HWND tools = nullptr;
    PumpUntil("the developer tools' frame",
              [&] { return (tools = test_support::OtherVisibleFrame(frame_)) != nullptr; });
    return tools;
  }

  // The page's own requests the service received after `seq`.
  static std::vector<test_support::ServiceLogEntry> PageRequestsAfter(int seq) {
    // The filter on kPage keeps requests for other paths out, so callers can expect an exact
    // count.
    return test_support::ServiceRequestsAfter(seq, kPage);
  }

  // This is both the address the frame opens and the filter for the service's log. The crash test
  // waits for the title "Page" and the F11 test builds the tools' caption from this text, so a
  // change here reaches both.
  static constexpr const char* kPage = "/page?title=Page";
  CefRefPtr<RootWindowWin> root_;
  int id_ = 0;
  HWND frame_ = nullptr;
  HWND browser_ = nullptr;
};

// The first half sends messages that must cause no request at all, the second half the one key
// press that must cause exactly one.
TEST_F(PageBehaviourTest, F5ReloadsBypassingTheCacheAndOtherKeyEventsPassThrough) {
  // Drops what loading the page in SetUp recorded; otherwise the check for no requests below would
  // fail.
  page::ClearRequests();
  // The top two bits of the last argument mark a key that was down and is now released; the low
  // bits are a repeat count of 1.
  SendMessageW(browser_, WM_KEYUP, VK_F5, 0xC0000001);
  SendMessageW(browser_, WM_CHAR, 't', 1);  // Same code as F5 (0x74), but a character.
  SendMessageW(browser_, WM_CHAR, 'z', 1);  // Same code as F11 (0x7A).
  // SendMessageW returns once the window has handled the message, but a reload could still be
  // waiting as a posted task. Flushing first gives the emptiness check its meaning.
  ASSERT_TRUE(test_support::FlushUiTasks());
  EXPECT_TRUE(page::Requests().empty());

  // Taken just before the key press, so that the load from SetUp stays out of the requests counted
  // below.
  const int seq = test_support::LastServiceSeq();
  SendMessageW(browser_, WM_KEYDOWN, VK_F5, 1);
  ASSERT_TRUE(page::WaitForLoads(id_, 2, 15000));
  const std::vector<test_support::ServiceLogEntry> received = PageRequestsAfter(seq);
  ASSERT_EQ(received.size(), 1u);
  // An ordinary reload may still revalidate cached content; these two headers show that the cache
  // was bypassed.
  EXPECT_EQ(received[0].Header("cache-control"), "no-cache");
  EXPECT_EQ(received[0].Header("pragma"), "no-cache");
}

// A page whose renderer crashed comes back when the person presses F5, in the same frame and
// browser window; the frame still closes as usual afterwards.
TEST_F(PageBehaviourTest, ACrashedPageComesBackWithF5InTheSameFrame) {
  ASSERT_TRUE(page::CrashPage(id_));
  ASSERT_TRUE(PumpUntil("the page gone after its crash", [&] {
    page::BrowserInfo info;
    // FindBrowser comes first in the condition, so the fields are looked at only when the browser
    // was found.
    return page::FindBrowser(id_, &info) && info.page_gone;
  })) << "the crash was never reported";
  // Read after the crash was reported, so a later request for the page can be put down to F5.
  const int seq = test_support::LastServiceSeq();
  SendMessageW(browser_, WM_KEYDOWN, VK_F5, 1);
  // The request is awaited before the page's state, because until the reload begins the browser's
  // record could still hold the title from before the crash.
  EXPECT_TRUE(PumpUntil("the crashed page asked for again", [&] { return !PageRequestsAfter(seq).empty(); }))
      << "the service never saw the crashed page asked for again";
  EXPECT_TRUE(PumpUntil("the page loaded again with the title \"Page\"", [&] {
    page::BrowserInfo info;
    return page::FindBrowser(id_, &info) && !info.is_loading && info.title == "Page";
  })) << "the page did not load again";
  // The same window handle as in SetUp shows that the page came back in its old browser window and
  // not in a replacement.
  EXPECT_EQ(root_->GetBrowser()->GetHost()->GetWindowHandle(), browser_);
  // The page runs again: its title follows a script.
  ASSERT_TRUE(page::RunScript(id_, "document.title = 'again ' + (6 * 7)"));
  // The script has to compute 6 * 7, so "again 42" can appear only if the renderer really runs
  // code again.
  EXPECT_TRUE(PumpUntil("the frame's title \"again 42\"", [&](test_support::Seen& seen) {
    return seen(test_support::WindowText(frame_)) == L"again 42";
  }));
}

// A key message does not change the thread's key state, so the modifiers are put into that state
// directly, and F5 and F11 are then sent as usual.
TEST_F(PageBehaviourTest, F5AndF11ActTheSameWithCtrlOrShiftHeld) {
  const struct {
    const char* held;
    std::vector<int> keys;
  } cases[] = {{"Ctrl", {VK_CONTROL}}, {"Shift", {VK_SHIFT}}, {"Ctrl+Shift", {VK_CONTROL, VK_SHIFT}}};
  // One snapshot serves as the starting point for each case and as the state to return to.
  BYTE released[256] = {};
  ASSERT_TRUE(GetKeyboardState(released));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    BYTE held[256] = {};
    // Starting from the snapshot keeps the cases apart: in the Shift case, Ctrl from the case
    // before is up again.
    memcpy(held, released, sizeof(held));
    for (int key : c.keys)
      held[key] = 0x80;  // Down, as the runtime reads it with GetKeyState on this thread.
    SetKeyboardState(held);

    const int seq = test_support::LastServiceSeq();
    // The total grows by one with each round. Starting from 1, the three rounds wait for 2, 3 and
    // 4.
    const int loads = Loads();
    SendMessageW(browser_, WM_KEYDOWN, VK_F5, 1);
    EXPECT_TRUE(page::WaitForLoads(id_, loads + 1, 15000)) << c.held << "+F5 reloads";
    const std::vector<test_support::ServiceLogEntry> received = PageRequestsAfter(seq);
    ASSERT_EQ(received.size(), 1u) << c.held << "+F5";
    EXPECT_EQ(received[0].Header("cache-control"), "no-cache") << c.held << "+F5";

    SendMessageW(browser_, WM_KEYDOWN, VK_F11, 1);
    const HWND tools = WaitForToolsFrame();
    // The modifiers are released before the next ASSERT, which leaves the test at once when it
    // fails, and before the tools' frame is closed.
    SetKeyboardState(released);
    ASSERT_TRUE(tools) << c.held << "+F11 opens the developer tools";
    EXPECT_FALSE(GetMenu(tools));
    PostMessageW(tools, WM_CLOSE, 0, 0);
    // The next round looks for any other visible frame, so this one has to be gone first or it
    // would be taken for the new tools.
    EXPECT_TRUE(PumpUntil("the developer tools' frame to close", [&] { return !IsWindow(tools); }));
  }
  SetKeyboardState(released);
  // Closing the tools three times must not end the program while the inspected frame is still
  // open.
  EXPECT_EQ(loop().quit_count(), 0);
}

// Goes from the frame to its content: first the window and its missing menu, then the title that
// shows which page is inspected, then the painted child window, and finally a close that leaves
// the main loop running.
TEST_F(PageBehaviourTest, F11OpensTheDeveloperToolsInAFrameWithoutMenu) {
  SendMessageW(browser_, WM_KEYDOWN, VK_F11, 1);
  const HWND tools_frame = WaitForToolsFrame();
  ASSERT_TRUE(tools_frame);
  EXPECT_FALSE(GetMenu(tools_frame));
  EXPECT_TRUE(GetMenu(frame_));
  // The engine's own front end shows, connected to this page: it names the page in its title.
  std::string inspected = ServiceUrl() + kPage;
  // Removes everything up to and including "://", since the tools' title names the page by host,
  // path and query without the scheme.
  inspected.erase(0, inspected.find("://") + 3);
  // Widens the text one char at a time, which is right only while the address is plain ASCII.
  const std::wstring title = L"DevTools - " + std::wstring(inspected.begin(), inspected.end());
  EXPECT_TRUE(PumpUntil(
      "the developer tools' frame's title",
      [&](test_support::Seen& seen) { return seen(test_support::WindowText(tools_frame)) == title; }, 60000));
  // Repeats the comparison so that a failure prints both titles.
  EXPECT_EQ(test_support::WindowText(tools_frame), title);
  // Stays null if no child window has the browser's class. The callback is a plain function
  // pointer and cannot capture, so it writes here through the LPARAM.
  HWND tools_page = nullptr;
  EnumChildWindows(
      tools_frame,
      [](HWND child, LPARAM found) {
        // EnumChildWindows also visits windows nested deeper, so the browser window need not be a
        // direct child. Returning FALSE at the first match ends the search.
        if (test_support::ClassName(child) != page::kBrowserWindowClass)
          return TRUE;
        *reinterpret_cast<HWND*>(found) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&tools_page));
  EXPECT_TRUE(PumpUntil("the developer tools painted", [&] { return test_support::PagePainted(tools_page); }));
  PostMessageW(tools_frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil("the developer tools' frame to close", [&] { return !IsWindow(tools_frame); }));
  EXPECT_EQ(loop().quit_count(), 0);
}

// Four links are clicked, but only the first two may lead to a launch. The list of launches is
// compared whole, so an extra one fails the test as surely as a missing one.
TEST_F(PageBehaviourTest, OnlyTheTwoRegisteredExternalSchemesReachTheSystem) {
  root_->GetBrowser()->GetMainFrame()->LoadURL(ServiceUrl() + "/workbench");
  ASSERT_TRUE(page::WaitForLoads(id_, 2, 15000));
  page::ClearExternalLaunches();
  // The workbench's links to tencent:, qmxprint:, mailto: and a malformed tencent:, clicked in turn.
  for (const int x : {100, 240, 380, 520}) {
    PostMessageW(browser_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 315));
    PostMessageW(browser_, WM_LBUTTONUP, 0, MAKELPARAM(x, 315));
    // Lets each click's tasks run before the next click is posted, which keeps the launches in the
    // order of the links.
    ASSERT_TRUE(test_support::FlushUiTasks());
  }
  // The result is ignored because the exact comparison below decides. This only gives the launches
  // up to five seconds; the flush after it lets tasks already posted add an unwanted third.
  PumpUntil(
      "two external launches", [](test_support::Seen& seen) { return seen(page::ExternalLaunches().size()) >= 2; },
      5000);
  ASSERT_TRUE(test_support::FlushUiTasks());
  std::vector<std::string> launched;
  for (const page::ExternalLaunch& launch : page::ExternalLaunches())
    launched.push_back(launch.url);
  EXPECT_EQ(launched, (std::vector<std::string>{"tencent://message/?uin=10000", "qmxprint://print/?order=7"}));
  page::BrowserInfo info;
  ASSERT_TRUE(page::FindBrowser(id_, &info));
  EXPECT_EQ(info.url, ServiceUrl() + "/workbench");  // the page stays
}

// The page's own script sets its title: the caption follows, also to empty.
TEST_F(PageBehaviourTest, TheCaptionFollowsTitlesThePageSets) {
  // The first title is computed, 1000 + 2 giving 1002, so the caption proves the script ran. The
  // empty title comes second, when there is a caption to clear.
  for (const auto& [script, caption] :
       {std::pair<const char*, const wchar_t*>{"'订单 MX-' + (1000 + 2)", L"订单 MX-1002"}, {"''", L""}}) {
    ASSERT_TRUE(page::RunScript(id_, std::string("document.title = ") + script));
    // The init-capture is needed because C++17 does not let a lambda capture a structured binding
    // by name.
    EXPECT_TRUE(PumpUntil("the frame's caption", [&, caption = caption](test_support::Seen& seen) {
      return seen(test_support::WindowText(frame_)) == caption;
    })) << script;
  }
}

// Titles the page's events could carry, acted out: empty, huge, cut inside a surrogate pair.
TEST_F(PageBehaviourTest, TheCaptionFollowsTheTitleWhateverItHolds) {
  ASSERT_TRUE(page::SetPageTitle(id_, ""));
  EXPECT_TRUE(PumpUntil("an empty caption",
                        [&](test_support::Seen& seen) { return seen(test_support::WindowText(frame_)).empty(); }));

  // 1 << 20 is 1,048,576 characters. The check asks only for more than 1000, so the caption may be
  // shortened on its way to the window.
  const std::string huge(1 << 20, 'x');
  ASSERT_TRUE(page::SetPageTitle(id_, huge));
  EXPECT_TRUE(PumpUntil("a caption of over 1000 characters",
                        [&](test_support::Seen& seen) { return seen(GetWindowTextLengthW(frame_)) > 1000; }));

  // The three bytes encode U+D800, which is not valid UTF-8. The escape ends before 'z' because
  // that is no hex digit; a letter from a to f there would be read as part of it.
  ASSERT_TRUE(page::SetPageTitle(id_, "a\xED\xA0\x80z"));  // A lone surrogate, as UTF-8 bytes.
  EXPECT_TRUE(PumpUntil("a caption from 'a' to 'z'", [&] {
    const std::wstring title = test_support::WindowText(frame_);
    // Only the two ends are checked, since the replacement for the broken character may differ in
    // form and length. The size check comes first because front() and back() need a non-empty
    // string.
    return title.size() >= 2 && title.front() == L'a' && title.back() == L'z';
  }));
}

TEST_F(PageBehaviourTest, FullscreenRequestsLeaveTheFrameAlone) {
  RECT before = {};
  GetWindowRect(frame_, &before);
  // The style is compared as well as the rectangle, because going fullscreen commonly removes the
  // caption and border bits.
  const LONG_PTR style = GetWindowLongPtrW(frame_, GWL_STYLE);
  ASSERT_TRUE(page::SetFullscreen(id_, true));
  ASSERT_TRUE(page::SetFullscreen(id_, false));
  ASSERT_TRUE(test_support::FlushUiTasks());
  RECT after = {};
  GetWindowRect(frame_, &after);
  EXPECT_TRUE(EqualRect(&before, &after));
  EXPECT_EQ(GetWindowLongPtrW(frame_, GWL_STYLE), style);
}

// Origin and device are varied separately: the service's own page with a position, another origin
// with the same position, and the own page without one. Each expected title differs from the one
// before, so a caption left over from the previous case cannot pass.
TEST_F(PageBehaviourTest, TheLocateButtonFindsTheComputerOnlyOnTheServicesOwnPages) {
  std::string other_origin = ServiceUrl();  // The same service under another host name.
  // The 9 is the length of the text being replaced. Port and path stay the same, so the host name
  // alone makes this a different origin.
  other_origin.replace(other_origin.find("127.0.0.1"), 9, "localhost");
  enum class Device { kWithoutPosition, kAtAPosition };
  // The error titles end in the Geolocation API's own codes: 1 for permission denied, 2 for
  // position unavailable.
  const struct {
    std::string url;
    Device device;
    const wchar_t* title;
  } cases[] = {
      {ServiceUrl() + "/workbench", Device::kAtAPosition, L"位置 31.23,121.47"},
      {other_origin + "/workbench", Device::kAtAPosition, L"位置错误 1"},      // refused
      {ServiceUrl() + "/workbench", Device::kWithoutPosition, L"位置错误 2"},  // allowed, but unavailable
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    if (c.device == Device::kAtAPosition)
      page::SetDevicePosition(31.2304, 121.4737, 10);  // As a device gives it.
    else
      page::ClearDevicePosition();
    // Read before Navigate; a quick load could otherwise already be in the total, and the wait for
    // one more would never be met.
    const int loads = Loads();
    ASSERT_TRUE(page::Navigate(id_, c.url));
    ASSERT_TRUE(page::WaitForLoads(id_, loads + 1, 15000));
    // A person clicks the button; until the engine shows the page, again.
    for (int attempt = 0; attempt < 30 && test_support::WindowText(frame_) != c.title; ++attempt) {
      // A click may arrive before the page takes input and be lost, so it is repeated up to 30
      // times with half a second each, about 15 seconds in all. The loop's own condition looks at
      // the title, so the result of PumpUntil is not needed.
      PostMessageW(browser_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 118));
      PostMessageW(browser_, WM_LBUTTONUP, 0, MAKELPARAM(100, 118));
      PumpUntil(
          "the frame's caption",
          [&](test_support::Seen& seen) { return seen(test_support::WindowText(frame_)) == c.title; }, 500);
    }
    EXPECT_EQ(test_support::WindowText(frame_), c.title);
  }
  // The position is set outside this one page, so it is cleared here and not left for whatever
  // runs next.
  page::ClearDevicePosition();
}

// The application sets up no renderer side of the message router, so the workbench's pages have
// no query function and say queries are unavailable; and the shell refuses drags that offer a
// link, so a link dragged onto the tray never drops there.
TEST_F(PageBehaviourTest, TheWorkbenchShowsQueriesUnavailableAndALinkDragIsRefused) {
  const int loads = Loads();
  ASSERT_TRUE(page::Navigate(id_, ServiceUrl() + "/workbench"));
  ASSERT_TRUE(page::WaitForLoads(id_, loads + 1, 15000));
  // The engine takes input once it shows the page: its header's colour is in the window.
  ASSERT_TRUE(PumpUntil("the page painted", [&] {
    // The device context is fetched and released on each poll, so waiting does not use up handles.
    HDC dc = GetDC(browser_);
    const COLORREF pixel = GetPixel(dc, 200, 5);
    ReleaseDC(browser_, dc);
    return pixel == RGB(0x1d, 0x5f, 0xa8);
  }));

  PostMessageW(browser_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(260, 118));
  PostMessageW(browser_, WM_LBUTTONUP, 0, MAKELPARAM(260, 118));
  EXPECT_TRUE(PumpUntil("the frame's title \"查询不可用\"", [&](test_support::Seen& seen) {
    return seen(test_support::WindowText(frame_)) == L"查询不可用";
  }));
  EXPECT_EQ(test_support::WindowText(frame_), L"查询不可用");

  const POINT link = {60, 172};
  const POINT tray = {520, 220};
  PostMessageW(browser_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(link.x, link.y));
  // The pointer moves in eight steps with the button held, because a drag starts only after the
  // mouse has moved some way. Multiplying before dividing makes the last step exact: step 1 is
  // (117, 178), step 8 is (520, 220), the tray itself.
  for (int step = 1; step <= 8; ++step) {
    const POINT at = {link.x + (tray.x - link.x) * step / 8, link.y + (tray.y - link.y) * step / 8};
    PostMessageW(browser_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  }
  PostMessageW(browser_, WM_LBUTTONUP, 0, MAKELPARAM(tray.x, tray.y));
  EXPECT_TRUE(PumpUntil("the frame's title \"拖放取消\"", [&](test_support::Seen& seen) {
    return seen(test_support::WindowText(frame_)) == L"拖放取消";
  }));
  EXPECT_EQ(test_support::WindowText(frame_), L"拖放取消");
}

// Says whether a case must first select the word under the pointer, which turns the following
// right click into one on a selection.
enum class Select { kRightClickOnly, kDoubleClickFirst };

// What a person gets by right-clicking the workbench's link, a word they selected and its
// search field: each menu the page's own, without print or source and ending with refresh.
TEST_F(PageBehaviourTest, RightClickingALinkASelectionAndAFieldShowsEachTrimmedMenu) {
  // The workbench replaces the fixture's page, and the fixed click positions below are meant for
  // its layout. Nothing is clicked until the header's colour shows that it is painted.
  const int loads = Loads();
  ASSERT_TRUE(page::Navigate(id_, ServiceUrl() + "/workbench"));
  ASSERT_TRUE(page::WaitForLoads(id_, loads + 1, 15000));
  ASSERT_TRUE(PumpUntil("the workbench's header painted", [&](test_support::Seen& seen) {
    HDC dc = GetDC(browser_);
    const COLORREF pixel = GetPixel(dc, 200, 5);
    ReleaseDC(browser_, dc);
    return seen(static_cast<unsigned long>(pixel)) == RGB(0x1d, 0x5f, 0xa8);
  }));
  // The field keeps all its editing entries and gains only the refresh at the end.
  const std::vector<UINT> edit_menu = {MENU_ID_UNDO,  MENU_ID_REDO,   MENU_ID_CUT,        MENU_ID_COPY,
                                       MENU_ID_PASTE, MENU_ID_DELETE, MENU_ID_SELECT_ALL, MENU_ID_RELOAD_NOCACHE};
  const struct {
    const char* what;
    POINT point;
    Select select;
    std::vector<UINT> expected;  // separators left out
  } cases[] = {
      {"the order list's link",
       {100, 172},
       Select::kRightClickOnly,
       {MENU_ID_BACK, MENU_ID_FORWARD, MENU_ID_RELOAD_NOCACHE}},
      {"a word selected in the tray", {430, 174}, Select::kDoubleClickFirst, {MENU_ID_COPY, MENU_ID_RELOAD_NOCACHE}},
      {"the search field", {520, 30}, Select::kRightClickOnly, edit_menu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LPARAM at = MAKELPARAM(c.point.x, c.point.y);
    if (c.select == Select::kDoubleClickFirst) {
      // The watcher is in place before the clicks: a script and input reach the page by separate ways.
      ASSERT_TRUE(page::RunScript(id_,
                                  "document.onselectionchange = () => document.title = 'selected ' + "
                                  "getSelection().toString().length; document.title = 'watching the selection'"));
      ASSERT_TRUE(PumpUntil("the selection watched", [&](test_support::Seen& seen) {
        return seen(test_support::WindowText(frame_)) == L"watching the selection";
      }));
      // Windows makes double clicks out of real mouse input, not out of posted messages, so the
      // double-click message is posted explicitly between the two releases. A release carries 0
      // because the button is no longer held.
      for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        PostMessageW(browser_, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
      ASSERT_TRUE(PumpUntil("a word selected", [&](test_support::Seen& seen) {
        const std::wstring title = seen(test_support::WindowText(frame_));
        // "selected 0" means that the selection changed but is empty, so the wait goes on until
        // there is some text in it.
        return title.rfind(L"selected ", 0) == 0 && title != L"selected 0";
      }));
    }
    // The menu runs its own loop on this thread; a person's hand reads it and closes it unused.
    std::vector<UINT> ids;
    // Tells the UI thread that the hand is done. The ids themselves are a plain vector, which is
    // read only after join().
    std::atomic<bool> read{false};
    // Started before the right click is posted, because this thread will be inside the menu's loop
    // once the menu opens. If no menu appears, the hand returns with ids empty and read false, and
    // the test fails without hanging.
    std::thread hand([&] {
      HWND menu_window = nullptr;
      if (!test_support::WaitFor("a context menu on the screen", [&](test_support::Seen& seen) {
            return seen(menu_window = test_support::VisibleWindowOfClass(test_support::kMenuClass)) != nullptr;
          }))
        return;
      // The menu window answers this message with its HMENU. The call crosses threads, so it
      // completes only because the menu's loop is serving messages on the other one.
      HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menu_window, MN_GETHMENU, 0, 0));
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if ((GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR) == 0)
          ids.push_back(GetMenuItemID(menu, i));
      }
      // Escape is posted only after the reading is finished, as it closes the menu whose handle is
      // in use above. It also lets the menu's loop return to the pump.
      PostMessageW(menu_window, WM_KEYDOWN, VK_ESCAPE, 0);
      read = true;
    });
    PostMessageW(browser_, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageW(browser_, WM_RBUTTONUP, 0, at);
    // An EXPECT, so that join() is reached even on failure; leaving the scope with the thread
    // still joinable would end the whole program.
    EXPECT_TRUE(PumpUntil("the menu read", [&](test_support::Seen& seen) { return seen(read.load()); }));
    hand.join();
    // The next hand accepts any visible menu window, so the old one must be gone or it would be
    // read again.
    ASSERT_TRUE(PumpUntil("the menu gone", [&](test_support::Seen& seen) {
      return seen(test_support::VisibleWindowOfClass(test_support::kMenuClass)) == nullptr;
    }));
    EXPECT_EQ(ids, c.expected);
  }
}

TEST_F(PageBehaviourTest, DragAndPluginDecisions) {
  // The link bit decides: a drag that offers copy alone goes through, while copy together with
  // link is cancelled although the link address is the same.
  for (const auto& [mask, cancelled] :
       {std::pair<unsigned, bool>{DRAG_OPERATION_COPY, false}, {DRAG_OPERATION_COPY | DRAG_OPERATION_LINK, true}}) {
    page::ExternalDrag drag;
    drag.link_url = "http://example.com/";
    drag.allowed_operations = static_cast<cef_drag_operations_mask_t>(mask);
    // Starts as the opposite of the expected answer, so a call that never sets it fails the check.
    bool was_cancelled = !cancelled;
    ASSERT_TRUE(page::DragEnter(id_, drag, &was_cancelled));
    EXPECT_EQ(was_cancelled, cancelled) << mask;
  }

  // Starts as BLOCK, so ALLOW has to come from the call. For the second type the variable still
  // holds ALLOW, so that call must change it: the type is matched with regard to case.
  cef_plugin_policy_t policy = PLUGIN_POLICY_BLOCK;
  ASSERT_TRUE(page::LoadPlugin(id_, "application/pdf", "", &policy));
  EXPECT_EQ(policy, PLUGIN_POLICY_ALLOW);
  ASSERT_TRUE(page::LoadPlugin(id_, "APPLICATION/PDF", "", &policy));
  EXPECT_NE(policy, PLUGIN_POLICY_ALLOW);
}

TEST_F(PageBehaviourTest, OnlyMenusOfAPageOrFrameAreTrimmed) {
  // The runtime's menus: the page's, a selection's (copy) and an editable field's.
  const std::vector<int> page_menu = {MENU_ID_BACK, MENU_ID_FORWARD, -1, MENU_ID_PRINT, MENU_ID_VIEW_SOURCE};
  // -1 stands for a separator. Print and view source are gone, the separator stays, and the
  // refresh entry follows it.
  const std::vector<int> trimmed = {MENU_ID_BACK, MENU_ID_FORWARD, -1, MENU_ID_RELOAD_NOCACHE};
  const std::vector<int> edit_menu = {MENU_ID_UNDO,  MENU_ID_REDO,   -1, MENU_ID_CUT,       MENU_ID_COPY,
                                      MENU_ID_PASTE, MENU_ID_DELETE, -1, MENU_ID_SELECT_ALL};
  // The page or frame bit decides, whatever other bits are set. A link in a page is trimmed and a
  // link alone is not; a selection in a frame gains the refresh entry, while a bare selection
  // keeps just copy.
  const struct {
    const char* context;
    int type_flags;
    std::vector<int> expected;
  } cases[] = {
      {"page", CM_TYPEFLAG_PAGE, trimmed},
      {"frame", CM_TYPEFLAG_FRAME, trimmed},
      {"link in a page", CM_TYPEFLAG_PAGE | CM_TYPEFLAG_LINK, trimmed},
      {"selection in a frame", CM_TYPEFLAG_FRAME | CM_TYPEFLAG_SELECTION, {MENU_ID_COPY, MENU_ID_RELOAD_NOCACHE}},
      {"link", CM_TYPEFLAG_LINK, page_menu},
      {"media", CM_TYPEFLAG_MEDIA, page_menu},
      {"selection", CM_TYPEFLAG_SELECTION, {MENU_ID_COPY}},
      {"editable field", CM_TYPEFLAG_EDITABLE, edit_menu},
      {"nothing", CM_TYPEFLAG_NONE, page_menu},
  };
  for (const auto& c : cases) {
    std::vector<int> ids;
    ASSERT_TRUE(page::PrepareContextMenu(id_, c.type_flags, &ids)) << c.context;
    EXPECT_EQ(ids, c.expected) << c.context;
  }
}

// Follows the refresh entry from its place in the real menu to its effect: the hand picks the last
// item, and the service must then see one uncached request for the page.
TEST_F(PageBehaviourTest, TheContextMenuLosesPrintAndSourceAndEndsWithRefresh) {
  // The menu runs its own loop on this thread; a person's hand reads and chooses from another.
  std::vector<std::wstring> labels;
  std::vector<UINT> ids;
  std::atomic<bool> chosen{false};
  std::thread hand([&] {
    HWND menu_window = nullptr;
    // If no menu shows up in time, the lists stay empty and chosen stays false, so the checks
    // after join() report it.
    if (!test_support::WaitFor("the context menu shown", [&] {
          return (menu_window = test_support::VisibleWindowOfClass(test_support::kMenuClass)) != nullptr;
        }))
      return;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menu_window, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      wchar_t label[64] = {};
      GetMenuStringW(menu, i, label, 64, MF_BYPOSITION);
      labels.push_back(label);
      // Separators are kept here, unlike in the right-click test, so both lists have one entry per
      // item and their last entries describe the same one.
      ids.push_back(GetMenuItemID(menu, i));
    }
    PostMessageW(menu_window, WM_KEYDOWN, VK_UP, 0);  // From no selection, up wraps to the last item.
    PostMessageW(menu_window, WM_KEYDOWN, VK_RETURN, 0);
    chosen = true;
  });
  // Taken before the menu opens, because the choice may already have started the reload by the
  // time the pump returns.
  const int seq = test_support::LastServiceSeq();
  // A position of (-1, -1) is how Windows reports a context menu asked for by keyboard, so no
  // mouse position is involved.
  PostMessageW(browser_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(browser_), MAKELPARAM(-1, -1));
  EXPECT_TRUE(PumpUntil("the person's hand to choose a menu entry", [&] { return chosen.load(); }));
  hand.join();
  // Stops the test here when nothing was read, since back() on an empty vector is undefined.
  ASSERT_FALSE(ids.empty());
  for (UINT id : ids) {
    EXPECT_NE(id, static_cast<UINT>(MENU_ID_PRINT));
    EXPECT_NE(id, static_cast<UINT>(MENU_ID_VIEW_SOURCE));
  }
  EXPECT_EQ(ids.back(), static_cast<UINT>(MENU_ID_RELOAD_NOCACHE));
  EXPECT_EQ(labels.back(), L"刷新");
  ASSERT_TRUE(page::WaitForLoads(id_, 2, 15000)) << "choosing it reloads the page";
  const std::vector<test_support::ServiceLogEntry> received = PageRequestsAfter(seq);
  // Exactly one request shows that choosing the entry reloads the page once, and the header below
  // that it does so past the cache, as F5 does.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].Header("cache-control"), "no-cache");
}

}  // namespace
