// How frames end, as ordered sequences of window messages and reports: a person closing a frame
// with its browser, before its browser came, the browser closing first, a popup the page could
// not make, and a second F11. Each runs under both close orders of the runtime: as the real
// runtime (DoClose inside CloseBrowser, OnBeforeClose inside the browser window's destruction)
// and with every step deferred (DoClose after the engine's answer, OnBeforeClose after the
// window is gone); where they differ, each has its own table.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "cef_standin/test_api.h"
#include "include/base/cef_bind.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"
#include "tests/support/message_sequence.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/window_lookup.h"

namespace cef_standin {
namespace test {

// Test names and messages say the order in words.
void PrintTo(CloseOrder order, std::ostream* out) {
  *out << (order == CloseOrder::kAsTheRealRuntime ? "as the real runtime" : "every step deferred");
}

}  // namespace test
}  // namespace cef_standin

namespace {

namespace page = cef_standin::browser_test;
using test_support::MessageSequence;
using test_support::SequenceIs;
using test_support::SequenceRow;

using cef_standin::test::CloseOrder;

constexpr bool kOptional = true;

// The expected sequence under each close order.
struct CloseTables {
  std::vector<SequenceRow> as_the_real_runtime;
  std::vector<SequenceRow> steps_deferred;
};

// The two-step close of the last frame with its browser, as a person starts it.
const CloseTables kPersonClosesTheLastFrame = {
    {
        {"WM_CLOSE frame"},     // the person asks
        {"closing browser 1"},  // the page has nothing to ask: agreed at once
        {"WM_CLOSE frame"},     // the runtime asks again
        {"WM_SHOWWINDOW hide frame", kOptional},
        {"WM_DESTROY frame"},  // now the frame goes,
        {"closed browser 1"},  // its browser inside it,
        {"WM_NCDESTROY frame"},
        {"frame reported gone"},  // and the frame is the last to report
        {"quit"},
    },
    {
        {"WM_CLOSE frame"},     // the person asks
        {"closing browser 1"},  // the page agreed
        {"WM_CLOSE frame"},     // the runtime asks again
        {"WM_SHOWWINDOW hide frame", kOptional},
        {"WM_DESTROY frame"},  // now the frame goes
        {"WM_NCDESTROY frame"},
        {"closed browser 1"},  // then the browser
        {"frame reported gone"},
        {"quit"},
    },
};

// Passes the frame's questions and reports on to the window manager, recording the report.
class RecordingDelegate : public RootWindowDelegate {
 public:
  RecordingDelegate(WindowManager& manager, MessageSequence& sequence) : manager_(manager), sequence_(sequence) {}
  CefRefPtr<CefRequestContext> RequestContextFor(RootWindowWin* root_window) override {
    return manager_.RequestContextFor(root_window);
  }
  void RootWindowDestroyed(RootWindowWin* root_window) override {
    sequence_.Add("frame reported gone");
    manager_.RootWindowDestroyed(root_window);
  }
  void RootWindowHidden(RootWindowWin* root_window) override {
    sequence_.Add("frame reported hidden");
    manager_.RootWindowHidden(root_window);
  }

 private:
  WindowManager& manager_;
  MessageSequence& sequence_;
};

// Waits until a task posted now to the runtime's IO thread has run there, so everything posted
// before it (a popup request) has run too.
::testing::AssertionResult FlushIoTasks() {
  auto ran = std::make_shared<std::atomic<bool>>(false);
  CefPostTask(TID_IO, base::Bind(
                          +[](std::shared_ptr<std::atomic<bool>> flag) { *flag = true; }, ran));
  return test_support::PumpUntil("the IO thread's queued tasks to run", [&] { return ran->load(); });
}

class CloseSequenceTest : public ShellFixture, public ::testing::WithParamInterface<CloseOrder> {
 protected:
  void SetUp() override {
    cef_standin::test::SetCloseOrder(GetParam());
    ShellFixture::SetUp();
    sequence_ = std::make_unique<MessageSequence>();
    loop().set_on_quit([this] { sequence_->Add("quit"); });
    delegate_ = std::make_unique<RecordingDelegate>(manager(), *sequence_);
  }
  void TearDown() override {
    frame_ = nullptr;
    ShellFixture::TearDown();
    delegate_.reset();
    sequence_.reset();
    cef_standin::test::SetCloseOrder(CloseOrder::kAsTheRealRuntime);
  }

  const std::vector<SequenceRow>& Expected(const CloseTables& tables) const {
    return GetParam() == CloseOrder::kAsTheRealRuntime ? tables.as_the_real_runtime : tables.steps_deferred;
  }

  // The start frame as the manager opens it, reporting through the recording delegate; its
  // browser is on its way when this returns.
  HWND OpenFrame() {
    frame_ = new RootWindowWin();
    frame_->InitForUrl(delegate_.get(), CefRect(), CefBrowserSettings(), ServiceUrl() + "/page?title=T");
    manager().TrackRootWindow(frame_);
    sequence_->Watch(frame_->GetWindowHandle(), "frame");
    return frame_->GetWindowHandle();
  }

  HWND OpenFrameWithBrowser() {
    const HWND frame = OpenFrame();
    EXPECT_TRUE(PumpUntil("the frame's browser", [&] { return frame_->GetBrowser() != nullptr; }));
    sequence_->Clear();
    return frame;
  }

  // Everything is gone and the runtime has nothing left to do.
  void WaitUntilAllGone() {
    EXPECT_TRUE(PumpUntil("no frame and no browser left", [](test_support::Seen& seen) {
      return seen(test_support::Frames().size()) == 0 && page::Browsers().empty();
    }));
    ASSERT_TRUE(test_support::FlushUiTasks());
    ASSERT_TRUE(test_support::FlushUiTasks());
    EXPECT_EQ(page::LiveCount("held_client"), 0);
  }

  std::unique_ptr<MessageSequence> sequence_;
  std::unique_ptr<RecordingDelegate> delegate_;
  CefRefPtr<RootWindowWin> frame_;
};

TEST_P(CloseSequenceTest, APersonClosesAFrameWithItsBrowser) {
  const HWND frame = OpenFrameWithBrowser();
  PostMessageW(frame, WM_CLOSE, 0, 0);
  WaitUntilAllGone();
  EXPECT_TRUE(SequenceIs(sequence_->events(), Expected(kPersonClosesTheLastFrame)));
}

TEST_P(CloseSequenceTest, TheLastFrameClosedBeforeItsBrowserCameGoesAtOnce) {
  const HWND frame = OpenFrame();
  ASSERT_FALSE(frame_->GetBrowser());
  SendMessageW(frame, WM_CLOSE, 0, 0);
  WaitUntilAllGone();
  EXPECT_TRUE(SequenceIs(sequence_->events(), {
                                                  {"WM_CLOSE frame"},
                                                  {"WM_SHOWWINDOW hide frame"},  // gone from sight at once
                                                  {"frame reported hidden"},
                                                  {"WM_DESTROY frame"},  // nothing else to see: it goes
                                                  {"WM_NCDESTROY frame"},
                                                  {"frame reported gone"},
                                                  {"quit"},  // no browser is made for a parent that went
                                              }));
}

TEST_P(CloseSequenceTest, AFrameClosedBeforeItsBrowserCameBesideAnotherHidesAndClosesItOnArrival) {
  CefRefPtr<RootWindowWin> other = manager().OpenRootWindow(CefRect(), ServiceUrl() + "/page?title=O");
  ASSERT_TRUE(PumpUntil("the other frame's browser", [&] { return other->GetBrowser() != nullptr; }));
  const HWND frame = OpenFrame();
  ASSERT_FALSE(frame_->GetBrowser());
  sequence_->Clear();
  SendMessageW(frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(frame));
  EXPECT_FALSE(IsWindowVisible(frame));
  EXPECT_TRUE(PumpUntil("the frame gone, one browser left", [&](test_support::Seen& seen) {
    return !IsWindow(frame) && seen(page::Browsers().size()) == 1;
  }));
  ASSERT_TRUE(test_support::FlushUiTasks());
  EXPECT_TRUE(SequenceIs(sequence_->events(), Expected({
                                                  {
                                                      {"WM_CLOSE frame"},
                                                      {"WM_SHOWWINDOW hide frame"},  // gone from sight at once
                                                      {"frame reported hidden"},     // another frame is in sight
                                                      {"created browser 2"},
                                                      {"closing browser 2"},  // closed as it arrives
                                                      {"WM_CLOSE frame"},
                                                      {"WM_DESTROY frame"},
                                                      {"closed browser 2"},
                                                      {"WM_NCDESTROY frame"},
                                                      {"frame reported gone"},
                                                  },
                                                  {
                                                      {"WM_CLOSE frame"},
                                                      {"WM_SHOWWINDOW hide frame"},
                                                      {"frame reported hidden"},
                                                      {"created browser 2"},
                                                      {"closing browser 2"},
                                                      {"WM_CLOSE frame"},
                                                      {"WM_DESTROY frame"},
                                                      {"WM_NCDESTROY frame"},
                                                      {"closed browser 2"},
                                                      {"frame reported gone"},
                                                  },
                                              })));
  EXPECT_EQ(loop().quit_count(), 0);
  PostMessageW(other->GetWindowHandle(), WM_CLOSE, 0, 0);
  other = nullptr;
  WaitUntilAllGone();
  EXPECT_EQ(loop().quit_count(), 1);
}

TEST_P(CloseSequenceTest, AFrameDestroyedBeforeItsBrowserCameWaitsForNothing) {
  const HWND frame = OpenFrame();
  ASSERT_FALSE(frame_->GetBrowser());
  DestroyWindow(frame);  // The runtime makes no browser for a parent that is gone.
  WaitUntilAllGone();
  EXPECT_TRUE(SequenceIs(sequence_->events(), {
                                                  {"WM_SHOWWINDOW hide frame", kOptional},
                                                  {"WM_DESTROY frame"},
                                                  {"WM_NCDESTROY frame"},
                                                  {"frame reported gone"},
                                                  {"quit"},
                                              }));
}

TEST_P(CloseSequenceTest, TheBrowserClosingFirstTakesTheFrameAlong) {
  const HWND frame = OpenFrameWithBrowser();
  frame_->GetBrowser()->GetHost()->CloseBrowser(true);
  WaitUntilAllGone();
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_TRUE(SequenceIs(sequence_->events(), Expected({
                                                  {
                                                      {"closing browser 1"},  // inside CloseBrowser
                                                      {"WM_CLOSE frame"},
                                                      {"WM_SHOWWINDOW hide frame", kOptional},
                                                      {"WM_DESTROY frame"},
                                                      {"closed browser 1"},
                                                      {"WM_NCDESTROY frame"},
                                                      {"frame reported gone"},
                                                      {"quit"},
                                                  },
                                                  {
                                                      {"closing browser 1"},
                                                      {"WM_CLOSE frame"},
                                                      {"WM_SHOWWINDOW hide frame", kOptional},
                                                      {"WM_DESTROY frame"},
                                                      {"WM_NCDESTROY frame"},
                                                      {"closed browser 1"},
                                                      {"frame reported gone"},
                                                      {"quit"},
                                                  },
                                              })));
}

TEST_P(CloseSequenceTest, APopupThePageCouldNotMakeLeavesNoFrameWaiting) {
  const HWND frame = OpenFrameWithBrowser();
  page::PopupRequest request;
  request.url = ServiceUrl() + "/page?title=Popup";
  request.fail_after_allowed = true;
  ASSERT_TRUE(page::OpenPopup(frame_->GetBrowser()->GetIdentifier(), request));
  ASSERT_TRUE(FlushIoTasks());                // The client was asked and allowed the popup;
  ASSERT_TRUE(test_support::FlushUiTasks());  // its frame was tracked and its creation dropped.
  EXPECT_EQ(page::Browsers().size(), 1u);
  PostMessageW(frame, WM_CLOSE, 0, 0);
  WaitUntilAllGone();
  // The popup's prepared frame goes with its opener, unseen: the quit comes as without it.
  EXPECT_TRUE(SequenceIs(sequence_->events(), Expected(kPersonClosesTheLastFrame)));
  EXPECT_EQ(loop().quit_count(), 1);
}

TEST_P(CloseSequenceTest, ASecondF11FocusesTheOpenToolsAndMakesNoFrame) {
  const HWND frame = OpenFrameWithBrowser();
  const HWND browser = frame_->GetBrowser()->GetHost()->GetWindowHandle();
  SendMessageW(browser, WM_KEYDOWN, VK_F11, 1);
  HWND tools = nullptr;
  ASSERT_TRUE(PumpUntil("the developer tools' frame",
                        [&] { return (tools = test_support::OtherVisibleFrame(frame)) != nullptr; }));
  sequence_->Watch(tools, "tools");
  SetForegroundWindow(frame);
  sequence_->Clear();

  SendMessageW(browser, WM_KEYDOWN, VK_F11, 1);
  ASSERT_TRUE(test_support::FlushUiTasks());
  ASSERT_TRUE(test_support::FlushUiTasks());
  EXPECT_TRUE(SequenceIs(sequence_->events(), {}));  // No browser made, no frame prepared.
  EXPECT_EQ(test_support::Frames().size(), 2u);
  EXPECT_EQ(page::Browsers().size(), 2u);
  EXPECT_EQ(GetForegroundWindow(), tools);

  PostMessageW(frame, WM_CLOSE, 0, 0);  // The tools close with the page they inspect.
  WaitUntilAllGone();
  EXPECT_EQ(loop().quit_count(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothCloseOrders,
                         CloseSequenceTest,
                         ::testing::Values(CloseOrder::kAsTheRealRuntime, CloseOrder::kStepsDeferred),
                         [](const ::testing::TestParamInfo<CloseOrder>& order) {
                           return order.param == CloseOrder::kAsTheRealRuntime ? "AsTheRealRuntime" : "StepsDeferred";
                         });

}  // namespace
