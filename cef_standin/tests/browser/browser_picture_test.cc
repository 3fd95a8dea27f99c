// The way of a page's pictures to its window, with a real page that changes
// all the time: however long the UI thread is busy, a page holds at most two
// pictures on their way (a newer one replaces one still waiting) and the
// window shows the newest once the thread is back; a window no one can see
// (minimised, hidden) is sent no pictures, and shows the page again once seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "include/cef_browser.h"
#include "support/browser_host_frame.h"
#include "support/browser_recording_client.h"
#include "support/browser_test_fixture.h"

namespace browser_tests {
namespace {

using test_server::Reply;
namespace page = cef_standin::browser_test;

// Its colour changes every 10 ms until stopAt(colour); after(ms, tag) puts "after <tag>" in the
// title once that long has passed (the page's own clock, which runs whether or not anyone sees it).
const char kChangingPage[] = R"(<!DOCTYPE html><title>loading</title>
<body style="margin:0"><div id=square style="width:100vw;height:100vh"></div>
<script>
let n = 0;
const ticker = setInterval(() => { n++; square.style.background = 'rgb(' + (n % 200) + ',0,255)'; }, 10);
window.stopAt = (colour) => { clearInterval(ticker); square.style.background = colour; };
window.after = (ms, tag) => setTimeout(() => { document.title = 'after ' + tag; }, ms);
document.title = 'changing';
</script>)";

class BrowserPictureTest : public BrowserTestFixture {
 protected:
  void TearDown() override {
    frame_.reset();
    client_ = nullptr;
    BrowserTestFixture::TearDown();
  }

  void OpenChangingPage() {
    server().Route("/changing", Reply::Html(kChangingPage));
    ASSERT_TRUE(CefBrowserHost::CreateBrowser(ChildInfo(frame_->hwnd(), 300, 200), client_.get(),
                                              server().Url("/changing"), CefBrowserSettings(), nullptr));
    ASSERT_TRUE(PumpUntil("the browser", [this] { return client_->browser() != nullptr; }));
    frame_->set_browser(client_->browser());
    ASSERT_TRUE(WaitForTitle("changing"));
    ASSERT_TRUE(PicturesFlow());
  }

  // Pictures keep coming (five more), however slowly a busy machine makes them.
  bool PicturesFlow() {
    const int received = page::PicturesReceived();
    const ::testing::AssertionResult flowing = PumpUntil(
        "five more pictures", [&](Seen& seen) { return seen(page::PicturesReceived()) >= received + 5; }, 15000);
    EXPECT_TRUE(flowing) << "pictures that came: " << page::PicturesReceived() - received;
    return flowing;
  }

  std::string Title() {
    std::string title;
    for (const Event& event : client_->Events()) {
      if (event.name == "OnTitleChange")
        title = event.detail;
    }
    return title;
  }

  ::testing::AssertionResult WaitForTitle(const std::string& title) {
    return PumpUntil(
        "the title " + title, [&](Seen& seen) { return seen(Title()) == title; }, 15000);
  }

  void RunScript(const std::string& script) { page::RunScript(client_->browser()->GetIdentifier(), script); }

  // Pictures the engine sends while the page's own clock runs |ms|.
  int PicturesDuring(int ms) {
    const int before = page::PicturesReceived();
    const std::string tag = std::to_string(++clock_reads_);
    RunScript("after(" + std::to_string(ms) + ", " + tag + ")");
    EXPECT_TRUE(WaitForTitle("after " + tag));
    return page::PicturesReceived() - before;
  }

  COLORREF WindowPixel(int x, int y) {
    HWND window = client_->browser()->GetHost()->GetWindowHandle();
    HDC dc = GetDC(window);
    const COLORREF pixel = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return pixel;
  }

  std::unique_ptr<HostFrame> frame_{new HostFrame};
  CefRefPtr<RecordingClient> client_ = new RecordingClient;
  int clock_reads_ = 0;
};

TEST_F(BrowserPictureTest, AHeldUiThreadLeavesAtMostTwoPicturesWaitingThenTheNewestShows) {
  OpenChangingPage();
  // This thread, the UI thread, is held (as by a long handler) while the engine sends pictures.
  const int before = page::PicturesReceived();
  int most_waiting = 0;
  const ::testing::AssertionResult flooded = WaitFor(
      "the picture queue flooded",
      [&] {
        most_waiting = std::max(most_waiting, page::PicturesWaiting());
        return page::PicturesReceived() >= before + 40;
      },
      20000);
  ASSERT_TRUE(flooded) << "pictures sent while held: " << page::PicturesReceived() - before;
  EXPECT_LE(most_waiting, 2) << "a newer picture replaces one still waiting";
  // Back on the UI thread: the page stops at a colour of its own, and the window shows it.
  RunScript("stopAt('rgb(10, 200, 30)')");
  EXPECT_TRUE(PumpUntil(
      "the window's pixel at (150, 100) green",
      [&](test_support::Seen& seen) { return seen(WindowPixel(150, 100)) == RGB(10, 200, 30); }, 15000))
      << "the window shows " << std::hex << WindowPixel(150, 100);
  EXPECT_TRUE(PumpUntil("no picture waiting", [](test_support::Seen& seen) {
    return seen(page::PicturesWaiting()) == 0;
  })) << page::PicturesWaiting();
}

TEST_F(BrowserPictureTest, AWindowNoOneSeesGetsNoPicturesAndShowsThePageAgainWhenSeen) {
  const struct {
    const char* what;
    int hide;
    int show;
  } cases[] = {{"minimised", SW_MINIMIZE, SW_RESTORE}, {"hidden", SW_HIDE, SW_SHOW}};
  OpenChangingPage();
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    ASSERT_TRUE(PicturesFlow()) << "seen, the changing page sends pictures";
    ShowWindow(frame_->hwnd(), test.hide);
    // The first picture shown after that tells the runtime (one still waiting may do it before
    // any new one comes); the engine is told to stop, and what it sent before may still arrive
    // while the page's clock runs these first 50 ms.
    PicturesDuring(50);
    EXPECT_LE(PicturesDuring(500), 1) << "nobody sees the window, while the page changes all the time";
    ShowWindow(frame_->hwnd(), test.show);
    EXPECT_TRUE(PicturesFlow()) << "seen again, it gets the page's pictures again";
  }
  RunScript("stopAt('rgb(10, 200, 30)')");
  EXPECT_TRUE(PumpUntil(
      "the window's pixel at (150, 100) green",
      [&](test_support::Seen& seen) { return seen(WindowPixel(150, 100)) == RGB(10, 200, 30); }, 15000))
      << "the window shows " << std::hex << WindowPixel(150, 100);
}

}  // namespace
}  // namespace browser_tests
