// How frames end, as ordered sequences of window messages and reports: a person closing a frame
// with its browser, before its browser came, the browser closing first, a popup the page could
// not make, and a second F11.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "include/base/cef_bind.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"
#include "tests/support/message_sequence.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/window_lookup.h"

namespace {

namespace page = cef_standin::browser_test;
using test_support::MessageSequence;
using test_support::SequenceIs;
using test_support::SequenceRow;

constexpr bool kOptional = true;

// The two-step close of the last frame with its browser, as a person starts it.
const std::vector<SequenceRow> kPersonClosesTheLastFrame = {
    {"WM_CLOSE frame"},     // the person asks
    {"closing browser 1"},  // the page agreed
    {"WM_CLOSE frame"},     // the runtime asks again
    {"WM_SHOWWINDOW hide frame", kOptional},
    {"WM_DESTROY frame"},  // now the frame goes
    {"WM_NCDESTROY frame"},
    {"closed browser 1"},  // then the browser
    {"frame reported gone"},
    {"quit"},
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

 private:
  WindowManager& manager_;
  MessageSequence& sequence_;
};

// Waits until a task posted now to the runtime's IO thread has run there, so everything posted
// before it (a popup request) has run too.
bool FlushIoTasks() {
  auto ran = std::make_shared<std::atomic<bool>>(false);
  CefPostTask(TID_IO, base::Bind(
                          +[](std::shared_ptr<std::atomic<bool>> flag) { *flag = true; }, ran));
  return test_support::PumpUntil([&] { return ran->load(); });
}

class CloseSequenceTest : public ShellFixture {
 protected:
  void SetUp() override {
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
  }

  // The start frame as the manager opens it, reporting through the recording delegate; its
  // browser is on its way when this returns.
  HWND OpenFrame() {
    frame_ = new RootWindowWin();
    frame_->InitForUrl(delegate_.get(), true, false, CefRect(), CefBrowserSettings(), ServiceUrl() + "/page?title=T");
    manager().TrackRootWindow(frame_);
    sequence_->Watch(frame_->GetWindowHandle(), "frame");
    return frame_->GetWindowHandle();
  }

  HWND OpenFrameWithBrowser() {
    const HWND frame = OpenFrame();
    EXPECT_TRUE(PumpUntil([&] { return frame_->GetBrowser() != nullptr; }));
    sequence_->Clear();
    return frame;
  }

  // Everything is gone and the runtime has nothing left to do.
  void WaitUntilAllGone() {
    EXPECT_TRUE(PumpUntil([] { return test_support::Frames().size() == 0 && page::Browsers().empty(); }));
    ASSERT_TRUE(test_support::FlushUiTasks());
    ASSERT_TRUE(test_support::FlushUiTasks());
    EXPECT_EQ(page::LiveCount("held_client"), 0);
  }

  std::unique_ptr<MessageSequence> sequence_;
  std::unique_ptr<RecordingDelegate> delegate_;
  CefRefPtr<RootWindowWin> frame_;
};

TEST_F(CloseSequenceTest, APersonClosesAFrameWithItsBrowser) {
  const HWND frame = OpenFrameWithBrowser();
  PostMessageW(frame, WM_CLOSE, 0, 0);
  WaitUntilAllGone();
  EXPECT_TRUE(SequenceIs(sequence_->events(), kPersonClosesTheLastFrame));
}

TEST_F(CloseSequenceTest, AFrameClosedBeforeItsBrowserCameHidesAndClosesItOnArrival) {
  const HWND frame = OpenFrame();
  ASSERT_FALSE(frame_->GetBrowser());
  SendMessageW(frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(frame));
  EXPECT_FALSE(IsWindowVisible(frame));
  WaitUntilAllGone();
  EXPECT_TRUE(SequenceIs(sequence_->events(), {
                                                  {"WM_CLOSE frame"},
                                                  {"WM_SHOWWINDOW hide frame"},  // gone from sight at once
                                                  {"created browser 1"},
                                                  {"closing browser 1"},  // closed as it arrives
                                                  {"WM_CLOSE frame"},
                                                  {"WM_DESTROY frame"},
                                                  {"WM_NCDESTROY frame"},
                                                  {"closed browser 1"},
                                                  {"frame reported gone"},
                                                  {"quit"},
                                              }));
}

TEST_F(CloseSequenceTest, AFrameDestroyedBeforeItsBrowserCameWaitsForNothing) {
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

TEST_F(CloseSequenceTest, TheBrowserClosingFirstTakesTheFrameAlong) {
  const HWND frame = OpenFrameWithBrowser();
  frame_->GetBrowser()->GetHost()->CloseBrowser(true);
  WaitUntilAllGone();
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_TRUE(SequenceIs(sequence_->events(), {
                                                  {"closing browser 1"},
                                                  {"WM_CLOSE frame"},
                                                  {"WM_SHOWWINDOW hide frame", kOptional},
                                                  {"WM_DESTROY frame"},
                                                  {"WM_NCDESTROY frame"},
                                                  {"closed browser 1"},
                                                  {"frame reported gone"},
                                                  {"quit"},
                                              }));
}

TEST_F(CloseSequenceTest, APopupThePageCouldNotMakeLeavesNoFrameWaiting) {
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
  EXPECT_TRUE(SequenceIs(sequence_->events(), kPersonClosesTheLastFrame));
  EXPECT_EQ(loop().quit_count(), 1);
}

TEST_F(CloseSequenceTest, ASecondF11FocusesTheOpenToolsAndMakesNoFrame) {
  const HWND frame = OpenFrameWithBrowser();
  const HWND browser = frame_->GetBrowser()->GetHost()->GetWindowHandle();
  SendMessageW(browser, WM_KEYDOWN, VK_F11, 1);
  HWND tools = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (tools = test_support::OtherVisibleFrame(frame)) != nullptr; }));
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

}  // namespace
