// The engine fetches and navigates: what the handlers hear of navigations
// the page starts, loads that fail or are stopped, the page's history,
// scripts run in it, and a page whose renderer crashes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "cef_standin/browser_test_api.h"
#include "include/cef_browser.h"
#include "support/browser_host_frame.h"
#include "support/browser_recording_client.h"
#include "support/browser_test_fixture.h"

namespace browser_tests {
namespace {

namespace api = cef_standin::browser_test;
using test_server::Reply;

// Follows a browser past its first load: navigations by page and by caller, stopping, history,
// scripts and crashes. Each test sets up its routes and calls Open, which puts one browser into
// frame_ with client_ as its listener. It then acts on the browser and waits for a total of
// finished loads or for the latest detail of an event. Last gives the browser's side and
// ServedCount the server's, so a test can tell a navigation that was fetched from one that was
// refused or stayed within the document.
class BrowserNavigationTest : public BrowserTestFixture {
 protected:
  // Frame and client are members and would otherwise live until the fixture object is destroyed,
  // which is after the base TearDown. They are released here first, the frame before the client
  // that listens to its browser.
  void TearDown() override {
    frame_.reset();  // closes the browser with its frame
    client_ = nullptr;
    BrowserTestFixture::TearDown();
  }

  // A browser in a frame of its own, after its first load.
  CefRefPtr<CefBrowser> Open(const std::string& path) {
    return CreateLoadedBrowser(*frame_, client_, server().Url(path));
  }

  std::string Last(const std::string& name) {
    std::string detail = "<none>";
    for (const Event& event : client_->Events()) {
      if (event.name == name)
        detail = event.detail;
    }
    return detail;
  }

  // Looks only at the newest title, so earlier ones do no harm, but a title replaced before the
  // pump looks again is missed.
  bool WaitForTitle(const std::string& title) {
    return PumpUntil(
        "Last('OnTitleChange') == title", [&](Seen& seen) { return seen(Last("OnTitleChange")) == title; }, 15000);
  }

  // Paths must match exactly, so a request for /page/moved does not count towards /page.
  int ServedCount(const std::string& path) {
    int count = 0;
    for (const auto& request : server().Requests())
      count += request.path == path ? 1 : 0;
    return count;
  }

  std::unique_ptr<HostFrame> frame_{new HostFrame};
  CefRefPtr<RecordingClient> client_ = new RecordingClient;
};

TEST_F(BrowserNavigationTest, ANavigationThePageStartsCanBeRefusedAndTheServerNeverSeesIt) {
  // The timer moves the navigation out of the load handler, so it starts as a separate step after
  // the first load instead of within it.
  server().Route("/start", Reply::Html("<title>start</title><script>addEventListener('load', () => "
                                       "setTimeout(() => { location.href = '/next'; }, 0));</script>"));
  server().Route("/next", Reply::Html("<title>next</title>"));
  // Refuses this one address only; the first navigation to /start must go through for Open to
  // return a loaded page.
  client_->cancel_navigation_to = "/next";
  CefRefPtr<CefBrowser> browser = Open("/start");
  ASSERT_TRUE(browser);
  ASSERT_TRUE(PumpUntil(
      "Last('OnBeforeBrowse') == server().Url('/next')",
      [&](Seen& seen) { return seen(Last("OnBeforeBrowse")) == server().Url("/next"); }, 15000));
  // The page is still there and still runs scripts.
  browser->GetMainFrame()->ExecuteJavaScript("document.title = 'still ' + document.title", "", 0);
  // The script puts "still " before the old title, so this result shows both that scripts run and
  // that the document is the one from /start.
  ASSERT_TRUE(WaitForTitle("still start"));
  EXPECT_EQ(0, ServedCount("/next"));
  EXPECT_EQ(1, ServedCount("/start"));
  EXPECT_EQ(server().Url("/start"), browser->GetMainFrame()->GetURL().ToString());
  EXPECT_EQ(0, client_->Count("OnLoadError"));
  // One load only: the refused one neither started nor failed.
  EXPECT_EQ(2, client_->Count("OnBeforeBrowse"));
  EXPECT_EQ(1, client_->Count("OnLoadStart"));
  // These are the start and the end of the first load. A refused navigation must not switch the
  // loading state on and off again.
  EXPECT_EQ(2, client_->Count("OnLoadingStateChange"));
  EXPECT_EQ(1, client_->Count("OnLoadEnd"));
}

TEST_F(BrowserNavigationTest, AStoppedLoadIsAbortedAndThePageStays) {
  server().Route("/first", Reply::Html("<title>first</title>"));
  Reply never;
  // The server takes the request but does not answer it, which keeps the load open until it is
  // stopped.
  never.hang = true;
  server().Route("/never", never);
  CefRefPtr<CefBrowser> browser = Open("/first");
  ASSERT_TRUE(browser);
  browser->GetMainFrame()->LoadURL(server().Url("/never"));
  // Both conditions are needed: the request must have reached the server and the browser must be
  // loading, or StopLoad could come before there is anything to stop.
  ASSERT_TRUE(PumpUntil(
      "/never asked for once and the browser loading",
      [&](test_support::Seen& seen) { return seen(ServedCount("/never")) == 1 && browser->IsLoading(); }, 15000));
  browser->StopLoad();
  // A stopped load also counts as finished, so the total goes from 1 to 2 although no new page
  // appeared.
  ASSERT_TRUE(api::WaitForLoads(browser->GetIdentifier(), 2, 15000));
  EXPECT_FALSE(browser->IsLoading());
  EXPECT_EQ(std::to_string(ERR_ABORTED) + " ERR_ABORTED " + server().Url("/never"), Last("OnLoadError"));
  // No reply came, so no new document replaced the old one, and address and title are still those
  // of /first.
  EXPECT_EQ(server().Url("/first"), browser->GetMainFrame()->GetURL().ToString());
  EXPECT_EQ("first", Last("OnTitleChange"));
}

TEST_F(BrowserNavigationTest, BackAndForwardFollowThePagesHistory) {
  server().Route("/one", Reply::Html("<title>one</title>"));
  server().Route("/two", Reply::Html("<title>two</title>"));
  CefRefPtr<CefBrowser> browser = Open("/one");
  ASSERT_TRUE(browser);
  const int id = browser->GetIdentifier();
  EXPECT_FALSE(browser->CanGoBack());
  EXPECT_FALSE(browser->CanGoForward());
  browser->GetMainFrame()->LoadURL(server().Url("/two"));
  // Moves through the history count as loads too, so the totals waited for are 2 for /two, 3 after
  // going back and 4 after going forward.
  ASSERT_TRUE(api::WaitForLoads(id, 2, 15000));
  EXPECT_TRUE(browser->CanGoBack());
  EXPECT_FALSE(browser->CanGoForward());

  browser->GoBack();
  ASSERT_TRUE(api::WaitForLoads(id, 3, 15000));
  EXPECT_EQ(server().Url("/one"), Last("OnAddressChange"));
  EXPECT_EQ("one", Last("OnTitleChange"));
  // Going back moves the position without removing entries: /one has nothing before it, and /two
  // is now ahead.
  EXPECT_FALSE(browser->CanGoBack());
  EXPECT_TRUE(browser->CanGoForward());

  browser->GoForward();
  ASSERT_TRUE(api::WaitForLoads(id, 4, 15000));
  EXPECT_EQ(server().Url("/two"), Last("OnAddressChange"));
  EXPECT_EQ("two", Last("OnTitleChange"));
  EXPECT_TRUE(browser->CanGoBack());
  EXPECT_FALSE(browser->CanGoForward());
}

TEST_F(BrowserNavigationTest, ScriptsRunInThePageAndSameDocumentMovesChangeTheAddress) {
  server().Route("/page", Reply::Html("<title>page</title><p id=p>text</p>"));
  CefRefPtr<CefBrowser> browser = Open("/page");
  ASSERT_TRUE(browser);
  // The expected "text 42" needs both the page's own element and a computed value, so it cannot
  // come from a script that ran outside this document.
  browser->GetMainFrame()->ExecuteJavaScript(
      "document.title = document.getElementById('p').textContent + ' ' + (6 * 7)", "", 0);
  ASSERT_TRUE(WaitForTitle("text 42"));
  browser->GetMainFrame()->ExecuteJavaScript("history.pushState({}, '', '/page/moved')", "", 0);
  // pushState changes the address without loading anything, so the finished-load total would not
  // move; the address event is the one to wait for.
  ASSERT_TRUE(PumpUntil("Last('OnAddressChange') == server().Url('/page/moved')",
                        [&](Seen& seen) { return seen(Last("OnAddressChange")) == server().Url("/page/moved"); }));
  EXPECT_EQ(server().Url("/page/moved"), browser->GetMainFrame()->GetURL().ToString());
  EXPECT_EQ(1, ServedCount("/page"));
  EXPECT_EQ(0, ServedCount("/page/moved"));
}

TEST_F(BrowserNavigationTest, ACrashedPageReportsTerminationAndItsFrameStillCloses) {
  server().Route("/page", Reply::Html("<title>page</title>"));
  CefRefPtr<CefBrowser> browser = Open("/page");
  ASSERT_TRUE(browser);
  ASSERT_TRUE(api::CrashPage(browser->GetIdentifier()));
  ASSERT_TRUE(PumpUntil(
      "OnRenderProcessTerminated calls == 1",
      [&](Seen& seen) { return seen(client_->Count("OnRenderProcessTerminated")) == 1; }, 15000));
  EXPECT_EQ(std::to_string(TS_PROCESS_CRASHED), Last("OnRenderProcessTerminated"));
  // Read before the close, so that the same window can be checked once the frame has gone.
  HWND frame = frame_->hwnd();
  browser = nullptr;
  PostMessageW(frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil(
      "the browser to close", [&] { return client_->closed(); }, 15000));
  EXPECT_FALSE(IsWindow(frame));
  // Checked again after the close: ending a browser whose page has already crashed must not report
  // a second termination.
  EXPECT_EQ(1, client_->Count("OnRenderProcessTerminated"));
}

// As the real runtime: a reload or a new address gives a crashed page a new renderer, and the
// browser and its window stay.
TEST_F(BrowserNavigationTest, ACrashedPageLoadsAgainByReloadOrANewAddress) {
  server().Route("/page", Reply::Html("<title>page</title>"));
  server().Route("/other", Reply::Html("<title>other</title>"));
  CefRefPtr<CefBrowser> browser = Open("/page");
  ASSERT_TRUE(browser);
  const int id = browser->GetIdentifier();
  const HWND window = browser->GetHost()->GetWindowHandle();
  // The rows share one browser and run in order, so the second crash hits the page that the reload
  // brought back. This also shows that recovery works more than once.
  const struct {
    const char* what;
    std::function<void()> load;
    const char* title;
    std::string path;
  } cases[] = {
      {"reloaded", [&] { browser->Reload(); }, "page", "/page"},
      {"a new address", [&] { browser->GetMainFrame()->LoadURL(server().Url("/other")); }, "other", "/other"},
  };
  int crashes = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(api::CrashPage(id));
    ++crashes;
    // The client's count runs on across the rows, so it is compared with the crashes so far and
    // not with 1.
    ASSERT_TRUE(PumpUntil(
        "the page's process reported ended",
        [&](test_support::Seen& seen) { return seen(client_->Count("OnRenderProcessTerminated")) == crashes; }, 15000));
    api::BrowserInfo info;
    // Read after the crash was reported and before the new load, so the wait below is for that
    // load alone.
    ASSERT_TRUE(api::FindBrowser(id, &info));
    const int served = ServedCount(c.path);
    c.load();
    EXPECT_TRUE(api::WaitForLoads(id, info.loads_finished + 1, 15000));
    EXPECT_TRUE(WaitForTitle(c.title));
    // Exactly one more request: the page is fetched from the server again, and only once.
    EXPECT_EQ(served + 1, ServedCount(c.path));
    // The same handle shows that the window was kept and not replaced by a new one in the same
    // place.
    EXPECT_EQ(window, browser->GetHost()->GetWindowHandle());
  }
  // The page runs scripts again.
  browser->GetMainFrame()->ExecuteJavaScript("document.title = 'alive ' + (6 * 7)", "", 0);
  EXPECT_TRUE(WaitForTitle("alive 42"));
}

}  // namespace
}  // namespace browser_tests
