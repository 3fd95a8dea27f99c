// Windows real pages open in the engine (window.open, target=_blank links): OnBeforePopup on the
// IO thread with what the page asked for; an allowed window becomes the popup browser, keeping its
// opener; a refused one never sends its request and leaves nothing in the engine.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "cef_standin/test_api.h"
#include "support/browser_host_frame.h"
#include "support/browser_recording_client.h"
#include "support/browser_test_fixture.h"

namespace browser_tests {
namespace {

namespace api = cef_standin::browser_test;
using test_server::Reply;

// The opener's page: a link opening a new window, filling the top-left 200 x 100 pixels.
const char kOpenerPage[] =
    "<title>opener</title><style>body{margin:0}"
    "#blank{position:absolute;left:0;top:0;width:200px;height:100px;display:block}</style>"
    "<a id=blank href='/popup' target=_blank>open</a>";
// The popup's page names its opener when it can reach it.
const char kPopupPage[] =
    "<title>popup page</title>"
    "<script>if (window.opener) document.title = 'opened by ' + window.opener.document.title;</script>";
// Opens a window as soon as it loads: no person asked for it.
const char kOpensAtLoadPage[] = "<title>opener</title><script>window.open('/popup');</script>";

// Shared set-up for windows opened by real pages. The test body runs on the UI thread and pumps
// it, while the client's on_popup is called on the IO thread and decides each window. A test
// therefore installs on_popup before the opener can open anything, pumps until the effect shows,
// and clears on_popup before the locals it captured go away.
class BrowserPagePopupTest : public BrowserTestFixture {
 protected:
  // The routes are in place before a test creates its first browser, so no page can ask for one
  // that is not there yet. Tests add further routes of their own where they need them.
  void SetUp() override {
    BrowserTestFixture::SetUp();
    server().Route("/opener", Reply::Html(kOpenerPage));
    server().Route("/popup", Reply::Html(kPopupPage));
    server().Route("/opens-at-load", Reply::Html(kOpensAtLoadPage));
  }

  // Creates the browser as a child of |frame| and pumps until its client has been given it. The
  // checks are EXPECT because a function that returns a value cannot use ASSERT. It does not wait
  // for the page to load: a caller that runs script or clicks waits for that itself.
  CefRefPtr<CefBrowser> CreateOpener(HostFrame& frame, CefRefPtr<RecordingClient> client, const std::string& path) {
    EXPECT_TRUE(CefBrowserHost::CreateBrowser(ChildInfo(frame.hwnd()), client.get(), server().Url(path),
                                              CefBrowserSettings(), nullptr));
    EXPECT_TRUE(PumpUntil("client->browser() != nullptr",
                          [&client](Seen& seen) { return seen(client->browser()) != nullptr; }));
    frame.set_browser(client->browser());
    return client->browser();
  }

  // Compares the whole target, query included: a request for "/popup?i=3" does not count as one
  // for "/popup".
  int RequestsFor(const std::string& target) {
    int count = 0;
    for (const test_server::ReceivedRequest& request : server().Requests())
      count += request.target == target ? 1 : 0;
    return count;
  }

  // Returns before the script has run in the page, so a caller has to pump until it sees the
  // script's effect.
  static void Run(CefRefPtr<CefBrowser> browser, const std::string& script) {
    browser->GetMainFrame()->ExecuteJavaScript(script, "", 0);
  }
};

// Each row gets a fresh opener, popup client and parent window, opens one window in its own way,
// then checks three sides of it: what the opener's client was asked, what the popup became, and
// what reached the server.
TEST_F(BrowserPagePopupTest, APagesWindowIsAskedAboutOnTheIoThreadAndBecomesThePopup) {
  const struct {
    const char* what;
    const char* opener_path;
    // Null means the page opens the window by itself while loading, so the test neither waits for
    // the opener's load nor acts on it.
    const char* script;  // empty: a person clicks the link
    std::string frame_name;
    cef_window_open_disposition_t disposition;
    bool user_gesture;
    // One flag for four features: the row expects left, top, width and height all set, or at least
    // one of them missing and x and height left at 0.
    bool features_set;  // left=10,top=20,width=400,height=300
    // Also tells whether the popup can reach its opener. The popup's script changes the title only
    // when window.opener is there, so "popup page" for the clicked link means that it was not.
    const char* popup_title;
  } cases[] = {
      {"window.open with features", "/opener",
       "window.open('/popup', 'details', 'left=10,top=20,width=400,height=300')", "details", WOD_NEW_POPUP, true, true,
       "opened by opener"},
      {"a target=_blank link clicked", "/opener", "", "", WOD_NEW_FOREGROUND_TAB, true, false, "popup page"},
      {"window.open as the page loads", "/opens-at-load", nullptr, "", WOD_NEW_FOREGROUND_TAB, false, false,
       "opened by opener"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HostFrame frame;
    CefRefPtr<RecordingClient> client = new RecordingClient;
    CefRefPtr<RecordingClient> popup_client = new RecordingClient;
    HostFrame popup_parent;
    // Runs on the IO thread and allows the window by returning false. It swaps in a parent window
    // and a client of the test's own, so the later checks can tell that the popup was made from
    // these and not from what was proposed.
    client->on_popup = [&](CefWindowInfo& info, CefRefPtr<CefClient>& new_client, const CefPopupFeatures&) {
      info = ChildInfo(popup_parent.hwnd(), 300, 200);
      new_client = popup_client.get();
      return false;
    };
    // Drops what earlier rows requested, so that the count of "/popup" at the end of the row is
    // this row's alone.
    server().ClearRequests();
    CefRefPtr<CefBrowser> opener = CreateOpener(frame, client, c.opener_path);
    // The null check comes first because the next test reads the script's first character.
    if (c.script) {
      ASSERT_TRUE(api::WaitForLoads(opener->GetIdentifier(), 1, 10000));
      if (*c.script) {
        Run(opener, c.script);
      } else {
        // The point (50, 50) lies inside the link, which covers 200 x 100 pixels from the top-left
        // corner. The messages are posted, so they are handled once the test pumps again.
        const HWND hwnd = opener->GetHost()->GetWindowHandle();
        PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
        PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
      }
    }
    ASSERT_TRUE(PumpUntil("popup_client->browser() != nullptr",
                          [&popup_client](Seen& seen) { return seen(popup_client->browser()) != nullptr; }));
    CefRefPtr<CefBrowser> popup = popup_client->browser();
    ASSERT_TRUE(api::WaitForLoads(popup->GetIdentifier(), 1, 10000));
    std::string title;
    // The title may arrive after the load has ended, so it is polled. The result of the wait is
    // ignored on purpose: on a timeout the comparison below reports the title that was really
    // there.
    PumpUntil("the popup's first load", [&] {
      api::BrowserInfo info;
      title = api::FindBrowser(popup->GetIdentifier(), &info) ? info.title : std::string();
      return title == c.popup_title;
    });
    EXPECT_EQ(c.popup_title, title);

    const std::vector<RecordingClient::PopupAsked> asked = client->PopupsAsked();
    // Has to be an ASSERT: the lines below read asked[0], which does not exist if nothing was
    // asked.
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(server().Url("/popup"), asked[0].url);
    EXPECT_EQ(c.frame_name, asked[0].frame_name);
    EXPECT_EQ(c.disposition, asked[0].disposition);
    EXPECT_EQ(c.user_gesture, asked[0].user_gesture);
    const CefPopupFeatures& features = asked[0].features;
    EXPECT_EQ(c.features_set, features.xSet && features.ySet && features.widthSet && features.heightSet);
    EXPECT_EQ(c.features_set ? 10 : 0, features.x);
    EXPECT_EQ(c.features_set ? 300 : 0, features.height);
    for (const Event& event : client->Events()) {
      if (event.name == "OnBeforePopup") {
        EXPECT_EQ(cef_standin::test::IoThreadId(), event.thread_id);
      }
    }
    // The popup's client must hear of the creation before anything else, so its very first event
    // is the one checked.
    const Event created = popup_client->Events().front();
    EXPECT_EQ("OnAfterCreated", created.name);
    EXPECT_EQ(cef_standin::test::UiThreadId(), created.thread_id);

    EXPECT_TRUE(popup->IsPopup());
    // Shows that the parent window written into |info| by on_popup was the one used.
    EXPECT_EQ(popup_parent.hwnd(), GetParent(popup->GetHost()->GetWindowHandle()));
    EXPECT_EQ(1, RequestsFor("/popup"));  // the page's own request, decided by OnBeforeBrowse once
    EXPECT_EQ(1, popup_client->Count("OnBeforeBrowse"));
    // on_popup refers to popup_parent and popup_client, which end with this row, while |client|
    // may be held by the runtime for longer. It is cleared first, then the browsers are closed
    // while their host windows still exist.
    client->on_popup = nullptr;
    CloseAllBrowsers();
  }
  EXPECT_TRUE(PumpUntil("api::LivePopupTargets() == 0", [](Seen& seen) { return seen(api::LivePopupTargets()) == 0; }));
}

// The opener's client refuses the window. The test then has to prove that things did not happen,
// so it first waits for signs that the attempt is over, and only then counts browsers and
// requests.
TEST_F(BrowserPagePopupTest, ARefusedWindowNeverSendsItsRequestAndItsOpenerGoesOn) {
  server().Route("/refused", Reply::Html("<title>refused</title>"));
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  client->on_popup = [](CefWindowInfo&, CefRefPtr<CefClient>&, const CefPopupFeatures&) { return true; };
  CefRefPtr<CefBrowser> opener = CreateOpener(frame, client, "/opener");
  ASSERT_TRUE(api::WaitForLoads(opener->GetIdentifier(), 1, 10000));
  // The title is set by the statement after window.open, so seeing "went on" means the call
  // returned and the opener's script kept running.
  Run(opener, "window.open('/refused', 'r', 'width=300,height=200'); document.title = 'went on';");
  ASSERT_TRUE(PumpUntil("the popup's first load", [&] {
    api::BrowserInfo info;
    return api::FindBrowser(opener->GetIdentifier(), &info) && info.title == "went on";
  }));
  EXPECT_EQ(1, client->Count("OnBeforePopup"));
  // The engine may still hold the refused window for a moment. Checking for browsers and requests
  // before it is gone and the queued tasks have run could pass too early.
  ASSERT_TRUE(PumpUntil("api::LivePopupTargets() == 0", [](Seen& seen) { return seen(api::LivePopupTargets()) == 0; }));
  DrainRuntimeTasks();
  EXPECT_EQ(1u, api::Browsers().size());
  EXPECT_EQ(0, RequestsFor("/refused"));
  client->on_popup = nullptr;
}

// A page opens 100 windows in one loop; every other one is refused. Each is asked about in turn,
// the allowed ones open in windows of their own, and once all are closed nothing is left: no
// browser, no runtime object, no window of the engine's.
TEST_F(BrowserPagePopupTest, AHundredWindowsOpenedInALoopAreEachAskedAboutAndLeaveNothing) {
  constexpr int kWindows = 100;
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  // A plain pointer, because the callback is stored in the client itself: a counted reference
  // captured there would keep the client alive for good.
  RecordingClient* recorder = client.get();
  client->on_popup = [recorder](CefWindowInfo&, CefRefPtr<CefClient>&, const CefPopupFeatures&) {
    // Relies on the request being recorded before on_popup is called, so that the last entry is
    // the window being asked about. For "/popup?i=7" the text after '=' gives 7, which is odd, so
    // the answer is true and the window is refused.
    const std::string url = recorder->PopupsAsked().back().url;
    return std::stoi(url.substr(url.find('=') + 1)) % 2 == 1;  // the odd ones refused
  };
  CefRefPtr<CefBrowser> opener = CreateOpener(frame, client, "/opener");
  ASSERT_TRUE(api::WaitForLoads(opener->GetIdentifier(), 1, 10000));
  // Taken once the opener has loaded, so the opener's own objects are part of the baseline that
  // the counts must return to at the end.
  const std::map<std::string, int> before = api::LiveCounts();
  // Drops the opener's own request. What is recorded from here on must be a popup's and carry a
  // number after '='.
  server().ClearRequests();
  Run(opener, "for (let i = 0; i < " + std::to_string(kWindows) +
                  "; ++i) window.open('/popup?i=' + i, '', 'width=200,height=100'); document.title = 'all asked';");
  // Of 100 windows the 50 even ones are allowed, which makes 51 browsers with the opener. The
  // title alone would not do, as it only says that the loop has ended and not that the popups
  // exist.
  ASSERT_TRUE(PumpUntil(
      "the popup browsers",
      [&] {
        api::BrowserInfo info;
        return api::FindBrowser(opener->GetIdentifier(), &info) && info.title == "all asked" &&
               api::Browsers().size() == 1 + kWindows / 2;
      },
      120000));
  const std::vector<RecordingClient::PopupAsked> asked = client->PopupsAsked();
  ASSERT_EQ(static_cast<size_t>(kWindows), asked.size());
  // The requests must arrive in the order of the loop: entry 0 is for i=0, entry 99 for i=99.
  for (int i = 0; i < kWindows; ++i)
    EXPECT_EQ(server().Url("/popup?i=" + std::to_string(i)), asked[i].url);
  ASSERT_TRUE(PumpUntil("api::Browsers().size() == 1 + kWindows / 2",
                        [&](Seen& seen) { return seen(api::Browsers().size()) == 1 + kWindows / 2; }));
  for (const api::BrowserInfo& info : api::Browsers()) {
    // The opener is in the list too and has to stay open, since the baseline was counted with it.
    if (info.is_popup)
      api::CloseFromPage(info.id);
  }
  ASSERT_TRUE(PumpUntil(
      "api::Browsers().size() == 1", [](Seen& seen) { return seen(api::Browsers().size()) == 1; }, 60000));
  // The counts are compared only after the engine's popup targets are gone and the queued clean-up
  // has run, or objects on their way out would be counted as left behind.
  ASSERT_TRUE(PumpUntil("api::LivePopupTargets() == 0", [](Seen& seen) { return seen(api::LivePopupTargets()) == 0; }));
  DrainRuntimeTasks();
  EXPECT_EQ(before, api::LiveCounts());
  for (const test_server::ReceivedRequest& request : server().Requests()) {
    const size_t equals = request.target.find('=');
    // Stops here if there is no '=': npos + 1 wraps to 0, and the number would be read from the
    // start of the path.
    ASSERT_NE(std::string::npos, equals) << request.target;
    EXPECT_EQ(0, std::stoi(request.target.substr(equals + 1)) % 2)
        << request.target << " was refused, yet reached the server";
  }
  // Together with the even numbers above, this catches an allowed window that sent nothing or one
  // that sent its request twice.
  EXPECT_EQ(static_cast<size_t>(kWindows / 2), server().Requests().size());
  client->on_popup = nullptr;
}

// What a page writes as features is the engine's to read first (it reads "abc" as 0 and an
// overflow as 0); what reaches OnBeforePopup stays within what a window can be.
TEST_F(BrowserPagePopupTest, AbsurdFeaturesReachOnBeforePopupWithinBounds) {
  // Stands for "not set" in the table. No row expects a real value of -1, so the two cannot be
  // confused.
  constexpr int kUnset = -1;
  // Positions are held within -16384 to 16384, so -100000 becomes -16384, and a position of 0
  // still counts as set. A width or height that comes out as 0 or less counts as not set. Numbers
  // are read up to the first character that does not fit: "1e3" gives 1, "12.7" gives 12, and
  // "0x20" gives 0, hence no height.
  const struct {
    const char* features;
    int x, y, width, height;  // kUnset: not set
  } cases[] = {
      {"left=abc,top=1e3,width=-5,height=99999999999", 0, 1, kUnset, kUnset},
      {"left=-100000,top=2147483648,width=12.7,height=0x20", -16384, 0, 12, kUnset},
      {"left=99999,top=-99999,width=99999,height=1", 16384, -16384, 16384, 1},
      {"width=0,height=0", kUnset, kUnset, kUnset, kUnset},
  };
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  client->on_popup = [](CefWindowInfo&, CefRefPtr<CefClient>&, const CefPopupFeatures&) { return true; };
  CefRefPtr<CefBrowser> opener = CreateOpener(frame, client, "/opener");
  ASSERT_TRUE(api::WaitForLoads(opener->GetIdentifier(), 1, 10000));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.features);
    // Counted before the script runs, so the wait below ends on this row's request and back()
    // cannot return the row before.
    const size_t asked_before = client->PopupsAsked().size();
    Run(opener, std::string("window.open('/popup', '', '") + c.features + "')");
    ASSERT_TRUE(PumpUntil("client->PopupsAsked().size() == asked_before + 1",
                          [&](Seen& seen) { return seen(client->PopupsAsked().size()) == asked_before + 1; }));
    const CefPopupFeatures features = client->PopupsAsked().back().features;
    // The flag decides first, so a feature set to 0 and one left out give different results.
    EXPECT_EQ(c.x, features.xSet ? features.x : kUnset);
    EXPECT_EQ(c.y, features.ySet ? features.y : kUnset);
    EXPECT_EQ(c.width, features.widthSet ? features.width : kUnset);
    EXPECT_EQ(c.height, features.heightSet ? features.height : kUnset);
  }
  ASSERT_TRUE(PumpUntil("api::LivePopupTargets() == 0", [](Seen& seen) { return seen(api::LivePopupTargets()) == 0; }));
  for (const test_server::ReceivedRequest& request : server().Requests())
    EXPECT_NE("/popup", request.target) << "a refused window reached the server";
  client->on_popup = nullptr;
}

}  // namespace
}  // namespace browser_tests
