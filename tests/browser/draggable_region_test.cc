// Page-declared draggable areas, through real hit tests on the frame and its browser window.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/window_lookup.h"

namespace {

namespace page = cef_standin::browser_test;

// Region lists go to a frame through SetDraggableRegions, and the tests judge the result by the
// WM_NCHITTEST answers of two windows. Inside a draggable area the frame answers HTCAPTION and the
// browser window HTTRANSPARENT, which makes the system ask the window beneath; elsewhere in the
// client area both answer HTCLIENT. The browser window gives its answer through a replaced window
// procedure, which tests follow by its window properties. The fixture opens one frame, waits for
// its browser and notes the untouched procedure. The closing tests take their regions from a real
// page and drag the frame with injected mouse input.
CefDraggableRegion Region(int x, int y, int width, int height, bool draggable) {
  return CefDraggableRegion(CefRect(x, y, width, height), draggable);
}

class DraggableRegionTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    root_ = manager().OpenRootWindow(CefRect(), ServiceUrl() + "/page?title=Drag");
    // The browser arrives only while messages are pumped. A failed wait here ends SetUp and skips
    // the test body, so nothing below dereferences a null browser.
    ASSERT_TRUE(PumpUntil("the frame's browser", [&] { return root_->GetBrowser() != nullptr; }));
    frame_ = root_->GetWindowHandle();
    browser_ = root_->GetBrowser()->GetHost()->GetWindowHandle();
    // Read before the test body sets any regions, so it is the procedure that removing the filter
    // has to bring back.
    original_proc_ = GetWindowLongPtrW(browser_, GWLP_WNDPROC);
    SendMessageW(frame_, WM_SYSCOMMAND, SC_RESTORE, 0);  // Borders and a movable frame.
  }
  void TearDown() override {
    CloseEveryFrame();
    // Released before the base fixture is torn down, so this reference does not outlive the
    // frame's surroundings.
    root_ = nullptr;
    ShellFixture::TearDown();
  }

  // Hit-test answer of `window` for a point given in the frame's client coordinates.
  LRESULT HitTest(HWND window, int x, int y) const {
    // WM_NCHITTEST carries screen coordinates. The conversion starts from frame_ even when the
    // browser window is asked, so one pair of numbers names the same pixel for both windows.
    POINT point = {x, y};
    ClientToScreen(frame_, &point);
    return SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
  }

  // The property holds the procedure that the filter replaced, so its presence marks a filtered
  // window.
  bool BrowserIsFiltered() const { return GetPropW(browser_, test_support::kParentWndProcProperty) != nullptr; }

  CefRefPtr<RootWindowWin> root_;
  HWND frame_ = nullptr;
  HWND browser_ = nullptr;
  LONG_PTR original_proc_ = 0;
};

TEST_F(DraggableRegionTest, DraggableAreasAnswerCaptionAndCutOutsStayPageContent) {
  // The cut-out comes after the area it cuts. The draggable rectangle covers x 10 to 209 and y 10
  // to 109, the cut-out x 50 to 69 and y 30 to 49.
  root_->SetDraggableRegions({Region(10, 10, 200, 100, true), Region(50, 30, 20, 20, false)});
  const struct {
    int x, y;
    LRESULT frame, browser;
  } cases[] = {
      {15, 15, HTCAPTION, HTTRANSPARENT},                                    // In the draggable rectangle.
      {55, 35, HTCLIENT, HTCLIENT},                                          // In the cut-out inside it.
      {300, 300, HTCLIENT, HTCLIENT},                                        // Outside every region.
      {209, 109, HTCAPTION, HTTRANSPARENT}, {210, 110, HTCLIENT, HTCLIENT},  // Right and bottom edges are outside.
  };
  // Both answers matter: the mouse meets the browser window first, and the frame's HTCAPTION
  // counts only if the browser window lets the point through.
  for (const auto& c : cases) {
    EXPECT_EQ(HitTest(frame_, c.x, c.y), c.frame) << c.x << "," << c.y;
    EXPECT_EQ(HitTest(browser_, c.x, c.y), c.browser) << c.x << "," << c.y;
  }
  // The frame's own non-client parts keep their answers.
  RECT window = {};
  GetWindowRect(frame_, &window);
  // One pixel in from the left edge, halfway down, lies on the sizing border, which the frame has
  // because SetUp restored it.
  EXPECT_EQ(SendMessageW(frame_, WM_NCHITTEST, 0, MAKELPARAM(window.left + 1, (window.top + window.bottom) / 2)),
            HTLEFT);
  POINT caption = {(window.left + window.right) / 2,
                   window.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
  EXPECT_EQ(SendMessageW(frame_, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
}

// Entries apply in list order. The first cuts from nothing, the second then adds the whole square,
// and the third takes out 40 to 49 both ways. If all cut-outs were applied last, the first entry
// would erase everything and (5, 5) would answer HTCLIENT.
TEST_F(DraggableRegionTest, LaterEntriesOverrideEarlierOnes) {
  root_->SetDraggableRegions(
      {Region(0, 0, 100, 100, false), Region(0, 0, 100, 100, true), Region(40, 40, 10, 10, false)});
  EXPECT_EQ(HitTest(frame_, 5, 5), HTCAPTION);
  EXPECT_EQ(HitTest(frame_, 45, 45), HTCLIENT);
}

TEST_F(DraggableRegionTest, FiltersAreInstalledOnceAndRemovedByAnEmptyList) {
  const std::vector<CefDraggableRegion> regions = {Region(10, 10, 100, 50, true)};
  root_->SetDraggableRegions(regions);
  ASSERT_TRUE(BrowserIsFiltered());
  const LONG_PTR filter_proc = GetWindowLongPtrW(browser_, GWLP_WNDPROC);
  EXPECT_NE(filter_proc, original_proc_);
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(GetPropW(browser_, test_support::kParentWndProcProperty)), original_proc_);
  EXPECT_TRUE(GetPropW(browser_, test_support::kDraggableRegionProperty));

  root_->SetDraggableRegions(regions);  // The same list again changes nothing.
  EXPECT_EQ(GetWindowLongPtrW(browser_, GWLP_WNDPROC), filter_proc);
  // A second installation over the first would have stored the filter's own address here, and the
  // original procedure would be lost.
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(GetPropW(browser_, test_support::kParentWndProcProperty)), original_proc_);

  root_->SetDraggableRegions({});
  EXPECT_FALSE(BrowserIsFiltered());
  EXPECT_FALSE(GetPropW(browser_, test_support::kDraggableRegionProperty));
  // Removal restores the very procedure noted in SetUp, besides dropping both properties.
  EXPECT_EQ(GetWindowLongPtrW(browser_, GWLP_WNDPROC), original_proc_);
  EXPECT_EQ(HitTest(frame_, 15, 15), HTCLIENT);
  EXPECT_EQ(HitTest(browser_, 15, 15), HTCLIENT);
}

TEST_F(DraggableRegionTest, WindowsMadeLaterAreFilteredAtTheNextUpdate) {
  root_->SetDraggableRegions({Region(0, 0, 300, 300, true)});
  // A child created inside the browser window after the update, so that update could not have
  // reached it.
  HWND late =
      CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, browser_, nullptr, nullptr, nullptr);
  EXPECT_FALSE(GetPropW(late, test_support::kParentWndProcProperty));
  // The list equals the previous one on purpose: an update has to look for new windows even when
  // the region stays the same.
  root_->SetDraggableRegions({Region(0, 0, 300, 300, true)});
  EXPECT_TRUE(GetPropW(late, test_support::kParentWndProcProperty));
  DestroyWindow(late);
}

// A popup frame still waiting for its browser has no window: an update only changes its region.
// Once the browser came, the frame answers from that region, and its windows are filtered at the
// next update.
TEST_F(DraggableRegionTest, AnUpdateBeforeTheFrameExistsOnlyChangesTheRegion) {
  CefPopupFeatures features;
  features.x = features.y = 100;
  features.xSet = features.ySet = true;
  features.width = 400;
  features.height = 300;
  features.widthSet = features.heightSet = true;
  CefWindowInfo window_info;
  CefRefPtr<CefClient> client;
  CefBrowserSettings settings;
  // The call fills window_info and client, which CreateBrowser below needs to put the new browser
  // into this waiting frame.
  CefRefPtr<RootWindowWin> waiting = WindowManager::OpenPopupRootWindow(
      FrameKind::kPopup, root_->GetBrowser()->GetIdentifier(), features, window_info, client, settings);
  ASSERT_TRUE(waiting);
  waiting->SetDraggableRegions({Region(0, 0, 100, 100, true)});
  EXPECT_FALSE(waiting->GetWindowHandle());
  EXPECT_FALSE(BrowserIsFiltered()) << "another frame's browser was filtered";
  EXPECT_EQ(HitTest(frame_, 5, 5), HTCLIENT);

  // The runtime makes the popup's browser in the window info the frame prepared.
  ASSERT_TRUE(CefBrowserHost::CreateBrowser(window_info, client, ServiceUrl() + "/page?title=Late", settings, nullptr));
  client = nullptr;
  ASSERT_TRUE(PumpUntil("the popup's browser and its visible frame",
                        [&] { return waiting->GetBrowser() && IsWindowVisible(waiting->GetWindowHandle()); }));
  const HWND frame = waiting->GetWindowHandle();
  const HWND browser = waiting->GetBrowser()->GetHost()->GetWindowHandle();
  // The fixture's HitTest converts from frame_, the opener, so the popup needs a conversion from
  // its own client area.
  auto hit_test = [frame](HWND window, int x, int y) {
    POINT point = {x, y};
    ClientToScreen(frame, &point);
    return SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
  };
  EXPECT_EQ(hit_test(frame, 5, 5), HTCAPTION);
  EXPECT_EQ(hit_test(frame, 150, 150), HTCLIENT);
  // The browser window did not exist at the first update, so it has no filter yet, although the
  // frame already answers from the stored region.
  EXPECT_FALSE(GetPropW(browser, test_support::kParentWndProcProperty));
  waiting->SetDraggableRegions({Region(0, 0, 100, 100, true)});
  EXPECT_TRUE(GetPropW(browser, test_support::kParentWndProcProperty));
  EXPECT_EQ(hit_test(browser, 5, 5), HTTRANSPARENT);
  waiting = nullptr;
}

TEST_F(DraggableRegionTest, ExtremeAndHugeListsGiveSaneRegions) {
  std::vector<CefDraggableRegion> regions = {
      Region(INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX, true),  // Sums past the int range: clamped.
      Region(INT_MIN, INT_MIN, -10, -10, true),                  // Inverted: empty.
      Region(20, 20, 0, 0, true),
  };
  root_->SetDraggableRegions(regions);
  // The point is the corner of the zero-sized entry, which must add no pixel, and neither extreme
  // entry may spill over to it.
  EXPECT_EQ(HitTest(frame_, 20, 20), HTCLIENT);

  regions.clear();
  // Tiles 1 wide and 4 high, 400 to a row, give 25 rows covering 400 by 100 pixels. Every seventh
  // entry is a cut-out: entry 1 at (1, 0) is draggable, entry 0 is not.
  for (int i = 0; i < 10000; ++i)
    regions.push_back(Region(i % 400, (i / 400) * 4, 1, 4, i % 7 != 0));
  root_->SetDraggableRegions(regions);
  EXPECT_EQ(HitTest(frame_, 1, 0), HTCAPTION);
  EXPECT_EQ(HitTest(frame_, 0, 0), HTCLIENT);  // Entry 0 is not draggable.
}

TEST_F(DraggableRegionTest, SeventyThousandUpdatesLeakNoRegion) {
  // GDI handles run out near 65,000: a leaked region per update would break the last ones.
  for (int i = 0; i < 70000; ++i)
    root_->SetDraggableRegions({Region(i % 50, 0, 10, 10, true), Region(i % 50 + 2, 2, 2, 2, false)});
  // The last update has i = 69999, so i % 50 is 49: the area spans x 49 to 58 and the cut-out x 51
  // to 52, y 2 to 3. Correct answers here show that the final update still took effect.
  EXPECT_EQ(HitTest(frame_, 49, 0), HTCAPTION);
  EXPECT_EQ(HitTest(frame_, 51, 2), HTCLIENT);
  // CreateRectRgn returns null when no handle is left, so this also catches exhaustion that the
  // hit tests missed.
  HRGN probe = CreateRectRgn(0, 0, 1, 1);
  EXPECT_TRUE(probe) << "GDI objects exhausted";
  DeleteObject(probe);
}

TEST_F(DraggableRegionTest, APagesHeaderMovesTheFrameButNotItsSearchBox) {
  ASSERT_TRUE(page::Navigate(root_->GetBrowser()->GetIdentifier(), ServiceUrl() + "/workbench"));
  // The page's regions arrive some time after navigation, so the first answer is polled. Once it
  // is right, the table below can be read without waiting.
  ASSERT_TRUE(PumpUntil("the hit-test answer at (10, 10) to be HTCAPTION",
                        [&](test_support::Seen& seen) { return seen(HitTest(frame_, 10, 10)) == HTCAPTION; }));
  // The points pin the edges to the pixel: the header covers x 0 to 799 and y 0 to 59, and the box
  // x 400 to 639 with rows 12 and 47 inside it.
  const struct {
    int x, y;
    LRESULT frame, browser;
  } cases[] = {
      {10, 10, HTCAPTION, HTTRANSPARENT},  {799, 59, HTCAPTION, HTTRANSPARENT},  // The header's corners.
      {400, 12, HTCLIENT, HTCLIENT},       {639, 47, HTCLIENT, HTCLIENT},        // The search box in it.
      {399, 30, HTCAPTION, HTTRANSPARENT}, {640, 30, HTCAPTION, HTTRANSPARENT},  // Beside the box.
      {10, 60, HTCLIENT, HTCLIENT},        {800, 10, HTCLIENT, HTCLIENT},        // Below and right of it.
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HitTest(frame_, c.x, c.y), c.frame) << c.x << "," << c.y;
    EXPECT_EQ(HitTest(browser_, c.x, c.y), c.browser) << c.x << "," << c.y;
  }

  // A page flooding changes of its header: the frame ends with the last state.
  root_->GetBrowser()->GetMainFrame()->ExecuteJavaScript(
      "const header = document.querySelector('header'); let n = 0;"
      " const step = () => { header.style.height = (20 + n % 50) + 'px'; if (++n < 400) setTimeout(step, 0);"
      " else header.style.height = '100px'; }; step();",
      "", 0);
  // The passing heights run from 20 to 69, since n % 50 is at most 49, and the header began 60
  // high. Only the final 100 pixels reach y = 99, so this wait cannot end on an earlier state.
  EXPECT_TRUE(PumpUntil("the hit-test answer at (10, 99) to be HTCAPTION",
                        [&](test_support::Seen& seen) { return seen(HitTest(frame_, 10, 99)) == HTCAPTION; }));
  EXPECT_EQ(HitTest(frame_, 10, 100), HTCLIENT);
  // The search box must still be cut out after all the height changes.
  EXPECT_EQ(HitTest(frame_, 420, 30), HTCLIENT);

  // A page without regions leaves none behind.
  ASSERT_TRUE(page::Navigate(root_->GetBrowser()->GetIdentifier(), ServiceUrl() + "/page?title=Plain"));
  EXPECT_TRUE(PumpUntil("the hit-test answer at (10, 10) to be HTCLIENT",
                        [&](test_support::Seen& seen) { return seen(HitTest(frame_, 10, 10)) == HTCLIENT; }));
  // Navigating to a page without regions takes the filter off as well, just as an empty list does.
  EXPECT_FALSE(BrowserIsFiltered());
}

TEST_F(DraggableRegionTest, PressingAndDraggingInADraggableAreaMovesTheFrame) {
  root_->SetDraggableRegions({Region(0, 0, 200, 60, true)});
  // Injected input goes to whatever window lies under the pointer, so the frame is brought to the
  // front first.
  SetForegroundWindow(frame_);
  RECT before = {};
  GetWindowRect(frame_, &before);
  POINT start = {30, 30};
  ClientToScreen(frame_, &start);
  // Absolute mouse input counts from 0 to 65535 across the primary screen, whatever its size. On a
  // screen 1920 wide, x = 960 becomes 960 * 65535 / 1919 = 32784, and the last pixel, 1919,
  // becomes 65535.
  auto mouse = [](int x, int y, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof(input));
  };
  // The press starts the system's move loop on this thread, so a person's hand is another thread.
  std::atomic<bool> released{false};
  // The lambda borrows locals by reference, so the thread has to be joined before they go out of
  // scope.
  std::thread hand([&] {
    mouse(start.x, start.y, 0);
    Sleep(50);
    mouse(start.x, start.y, MOUSEEVENTF_LEFTDOWN);
    // Ten steps of 4 and 3 pixels end at (+40, +30), the point where the button is released and
    // the distance checked at the end.
    for (int step = 1; step <= 10; ++step) {
      Sleep(20);
      mouse(start.x + step * 4, start.y + step * 3, 0);
    }
    Sleep(50);
    mouse(start.x + 40, start.y + 30, MOUSEEVENTF_LEFTUP);
    released = true;
  });
  EXPECT_TRUE(PumpUntil("the person's hand to release the button", [&] { return released.load(); }));
  hand.join();
  RECT after = {};
  // The lambda leaves the latest rectangle in `after`, which the distance checks below read.
  EXPECT_TRUE(PumpUntil("the frame moved by the drag", [&] {
    GetWindowRect(frame_, &after);
    return after.left != before.left;
  }));
  EXPECT_EQ(after.left - before.left, 40);
  EXPECT_EQ(after.top - before.top, 30);
}

}  // namespace
