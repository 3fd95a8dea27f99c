// Pages loaded for real from a local server: what the handlers hear, what
// went over the wire, cookies through the request context, and what the
// window shows.
#include <gtest/gtest.h>

#include "cef_standin/browser_test_api.h"
#include "include/cef_request_context_handler.h"
#include "libcef/cookies/cookie_file.h"
#include "support/browser_host_frame.h"
#include "support/browser_recording_client.h"
#include "support/browser_test_fixture.h"
#include "support/cookie_folder_handler.h"
#include "support/refusing_port.h"
#include "support/temp_folder.h"

namespace browser_tests {
namespace {

namespace api = cef_standin::browser_test;
using test_server::Reply;

// Loads pages from a local test server into browser windows and compares what the browser reports
// with what the server received. A test sets up its routes first, then calls Load, which returns
// after the first load, and reads the outcome through Detail, api::FindBrowser or
// server().Requests(). Finished loads are counted per browser as a running total, so later waits
// name the total to reach and not the number of new loads. The cookie tests pass a request context
// with a CookieFolderHandler, which puts the cookies in a temporary folder where the test can read
// or prepare the file.
class BrowserLoadTest : public BrowserTestFixture {
 protected:
  // A browser in a frame of its own, after its first load.
  CefRefPtr<CefBrowser> Load(HostFrame& frame,
                             CefRefPtr<RecordingClient> client,
                             const std::string& url,
                             CefRefPtr<CefRequestContext> context = nullptr,
                             const CefBrowserSettings& settings = CefBrowserSettings()) {
    return CreateLoadedBrowser(frame, client, url, context, settings);
  }

  // Navigates and waits for that load to end.
  void NavigateAndWait(CefRefPtr<CefBrowser> browser, const std::string& url) {
    // The total is read before navigating, so the wait is for exactly one more: after a first load
    // it is 1 and the wait is for 2. A failed ASSERT leaves only this helper, and the calling test
    // carries on.
    api::BrowserInfo info;
    ASSERT_TRUE(api::FindBrowser(browser->GetIdentifier(), &info));
    ASSERT_TRUE(api::Navigate(browser->GetIdentifier(), url));
    ASSERT_TRUE(api::WaitForLoads(browser->GetIdentifier(), info.loads_finished + 1, 10000));
  }

  static std::string Detail(RecordingClient* client, const std::string& name) {
    std::string detail = "<none>";
    for (const Event& event : client->Events()) {
      if (event.name == name)
        detail = event.detail;
    }
    return detail;
  }
};

// An empty title and "=address" are different expectations: the first wants an empty title
// reported, the second the page's URL in its place.
struct PageCase {
  const char* name;
  const char* path;
  std::string expected_address;  // path on the server, or a full URL
  const char* title;             // "=address": the URL itself
  const char* end_or_error;      // "OnLoadEnd 200" or "OnLoadError -102"
};

TEST_F(BrowserLoadTest, TitleAddressAndStatusOfPages) {
  server().Route("/titled", Reply::Html("<html><head><title>Login &amp; more</title></head><body>x</body></html>"));
  server().Route("/untitled", Reply::Html("<p>no title</p>"));
  server().Route("/empty-title", Reply::Html("<title></title>"));
  // Two hops with different status codes: /moved leads to /hop and that to /titled, so neither
  // intermediate address may be the one reported last.
  server().Route("/moved", Reply::Redirect(302, "/hop"));
  server().Route("/hop", Reply::Redirect(301, "/titled"));
  Reply missing = Reply::Html("<title>gone</title>");
  missing.status = 404;
  missing.reason = "Not Found";
  server().Route("/missing", missing);
  const test_server::RefusingPort closed;
  // Without a port of its own that refuses connections, the failure expected further down would
  // prove nothing.
  ASSERT_TRUE(closed.bound());
  const std::string refused = closed.Url("/");

  const PageCase cases[] = {
      {"title", "/titled", "/titled", "Login & more", "OnLoadEnd 200"},
      {"no title: the URL", "/untitled", "/untitled", "=address", "OnLoadEnd 200"},
      {"empty title", "/empty-title", "/empty-title", "", "OnLoadEnd 200"},
      {"redirects: the final address", "/moved", "/titled", "Login & more", "OnLoadEnd 200"},
      {"HTTP error page", "/missing", "/missing", "gone", "OnLoadEnd 404"},
  };
  // Each row gets a new frame, client and browser, so Detail cannot pick up an event from the row
  // before.
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    HostFrame frame;
    CefRefPtr<RecordingClient> client = new RecordingClient;
    CefRefPtr<CefBrowser> browser = Load(frame, client, server().Url(c.path));
    ASSERT_TRUE(browser);
    const std::string address = server().Url(c.expected_address);
    EXPECT_EQ(address, Detail(client, "OnAddressChange"));
    EXPECT_EQ(address, browser->GetMainFrame()->GetURL().ToString());
    EXPECT_EQ(std::string(c.title) == "=address" ? address : c.title, Detail(client, "OnTitleChange"));
    // Split at the first space: "OnLoadEnd 404" looks up the event OnLoadEnd and expects the
    // detail "404". An HTTP error page thus still counts as a load that ended.
    const std::string end = c.end_or_error;
    EXPECT_EQ(end.substr(end.find(' ') + 1), Detail(client, end.substr(0, end.find(' '))));
  }

  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  Load(frame, client, refused);
  // The detail holds the error code, its name and the failed URL, separated by spaces.
  EXPECT_EQ(std::to_string(ERR_CONNECTION_REFUSED) + " ERR_CONNECTION_REFUSED " + refused,
            Detail(client, "OnLoadError"));
  EXPECT_EQ(0, client->Count("OnLoadEnd"));
  EXPECT_EQ("false", Detail(client, "OnLoadingStateChange"));
  // The engine's own error pages load their address again a second or so later; a browser's
  // failed load stays failed. Held as a busy program's UI thread would be, then caught up.
  Sleep(2500);
  DrainRuntimeTasks();
  // A retry would show as a second navigation or a second error, so both counts must still be one
  // after the pause.
  EXPECT_EQ(1, client->Count("OnBeforeBrowse"));
  EXPECT_EQ(1, client->Count("OnLoadError"));
}

TEST_F(BrowserLoadTest, ReloadIgnoringTheCacheAsksForFreshContent) {
  server().Route("/page", Reply::Html("<title>p</title>"));
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<CefBrowser> browser = Load(frame, client, server().Url("/page"));
  browser->ReloadIgnoreCache();
  // The numbers are totals for this browser: the first load made 1, this reload makes 2 and the
  // next one 3.
  ASSERT_TRUE(api::WaitForLoads(browser->GetIdentifier(), 2, 10000));
  browser->Reload();
  ASSERT_TRUE(api::WaitForLoads(browser->GetIdentifier(), 3, 10000));

  const auto received = server().Requests();
  // Asserted before the list is indexed. It also shows that both reloads reached the server
  // instead of being answered from the cache alone.
  ASSERT_EQ(3u, received.size());
  // Starts as true, so the check passes only if Header itself reports the field as missing.
  bool found = true;
  received[0].Header("Cache-Control", &found);
  EXPECT_FALSE(found);
  EXPECT_EQ("no-cache", received[1].Header("Cache-Control"));
  EXPECT_EQ("no-cache", received[1].Header("Pragma"));
  received[2].Header("Pragma", &found);
  EXPECT_FALSE(found);
  // The runtime's own request log, which must agree with the server's on count and order; entry 1
  // is the first reload in both.
  const auto logged = api::Requests();
  ASSERT_EQ(3u, logged.size());
  EXPECT_EQ(server().Url("/page"), logged[1].url);
  EXPECT_EQ(browser->GetIdentifier(), logged[1].browser_id);
}

TEST_F(BrowserLoadTest, OnBeforeBrowseCanCancelANavigation) {
  server().Route("/page", Reply::Html("<title>p</title>"));
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  client->cancel_navigation = true;
  // Load is not used because it waits for the first load to end, and a cancelled navigation never
  // gets that far.
  ASSERT_TRUE(CefBrowserHost::CreateBrowser(ChildInfo(frame.hwnd()), client.get(), server().Url("/page"),
                                            CefBrowserSettings(), nullptr));
  ASSERT_TRUE(PumpUntil("OnBeforeBrowse calls == 1",
                        [&client](Seen& seen) { return seen(client->Count("OnBeforeBrowse")) == 1; }));
  DrainRuntimeTasks();
  // The whole log again: a cancelled navigation reports neither a loading state nor an error.
  EXPECT_EQ((std::vector<std::string>{"OnAfterCreated", "OnBeforeBrowse"}), client->Names());
  EXPECT_TRUE(server().Requests().empty());
}

TEST_F(BrowserLoadTest, CookiesGoThroughTheRequestContextsManager) {
  Reply login = Reply::Redirect(302, "/home");
  login.headers.emplace_back("Set-Cookie", "sid=abc; Path=/");
  server().Route("/login", login);
  server().Route("/home", Reply::Html("<title>home</title>"));
  test_support::TempFolder folder;
  const std::wstring cookie_folder = folder.Child(L"cookie");
  // The handler gives this context a cookie folder of its own, so its cookies can be told apart
  // from those of the global context used at the end of the test.
  CefRefPtr<CefRequestContext> context =
      CefRequestContext::CreateContext(CefRequestContext::GetGlobalContext(), new CookieFolderHandler(cookie_folder));
  {
    HostFrame frame;
    CefRefPtr<RecordingClient> client = new RecordingClient;
    CefRefPtr<CefBrowser> browser = Load(frame, client, server().Url("/login"), context);
    NavigateAndWait(browser, server().Url("/home"));
  }
  const auto received = server().Requests();
  // The three are /login, /home by the redirect, and /home by the second navigation. The cookie
  // set by the first reply must already be sent with the second request.
  ASSERT_EQ(3u, received.size());
  EXPECT_EQ("sid=abc", received[1].Header("Cookie"));  // the redirect hop
  EXPECT_EQ("sid=abc", received[2].Header("Cookie"));  // the next navigation
  // Kept in the manager's folder at once, not in the global store.
  EXPECT_NE(std::string::npos, test_support::TempFolder::ReadFile(cookie_folder + L"\\Cookies").find("sid\tabc"));
  // Drops the three requests so far, so that the count below covers the second browser alone.
  server().ClearRequests();
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  // No context is passed, so this browser uses the default one and must not send the cookie stored
  // in the other folder.
  Load(frame, client, server().Url("/home"));
  // Collected only for the failure message, to show which requests came when the count is not one.
  std::string seen;
  for (const auto& request : server().Requests())
    seen += request.method + " " + request.target + " [" + request.Header("Cookie") + "] ";
  ASSERT_EQ(1u, server().Requests().size()) << seen;
  bool found = true;
  server().Requests()[0].Header("Cookie", &found);
  EXPECT_FALSE(found);
}

// A cookie folder whose file was cut short, with a damaged line among intact ones.
class DamagedCookieFileTest : public BrowserLoadTest {
 protected:
  // The log path is filled in before the base SetUp, so that it is in place when the fixture is
  // prepared. CefString wraps the field by pointer, and the assignment writes straight into
  // settings_.
  void SetUp() override {
    CefString(&settings_.log_file) = log_folder_.Child(L"runtime.log");
    BrowserLoadTest::SetUp();
  }
  test_support::TempFolder log_folder_;
};

TEST_F(DamagedCookieFileTest, TheIntactCookiesAreSentAndTheDamageIsLogged) {
  server().Route("/page", Reply::Html("<title>page</title>"));
  cef_standin::net::Cookie kept;
  kept.name = "kept";
  kept.value = "1";
  kept.domain = "127.0.0.1";
  // Persistent and with a distant expiry, so neither cookie is dropped as a session cookie or as
  // expired. The second is a copy and differs in name and value only.
  kept.persistent = true;
  kept.expires = 253402300799LL;
  cef_standin::net::Cookie other = kept;
  other.name = "other";
  other.value = "2";
  const std::string whole = cef_standin::net::CookieFile::Serialize({kept, other});
  // Skips two lines, the one before the cookies and the first cookie. In "h\nc1\nc2\nend 2" the
  // newlines are at 1 and 4, giving 5; the later piece runs from 5 up to "end " at 8 and is
  // "c2\n".
  const size_t first_cookie_end = whole.find('\n', whole.find('\n') + 1) + 1;
  // The first cookie, a torn line, the second cookie, and no end line.
  const std::string damaged = whole.substr(0, first_cookie_end) + "torn\t%zz\n" +
                              whole.substr(first_cookie_end, whole.rfind("end ") - first_cookie_end);
  test_support::TempFolder folder;
  ASSERT_TRUE(test_support::TempFolder::WriteFile(folder.Child(L"Cookies"), damaged));
  CefRefPtr<CefRequestContext> context =
      CefRequestContext::CreateContext(CefRequestContext::GetGlobalContext(), new CookieFolderHandler(folder.path()));
  {
    HostFrame frame;
    CefRefPtr<RecordingClient> client = new RecordingClient;
    ASSERT_TRUE(Load(frame, client, server().Url("/page"), context));
  }
  ASSERT_EQ(1u, server().Requests().size());
  // The second cookie stands after the torn line, so finding both shows that reading skips a bad
  // line and goes on instead of stopping there.
  EXPECT_EQ("kept=1; other=2", server().Requests()[0].Header("Cookie"));
  const std::string log = test_support::TempFolder::ReadFile(log_folder_.Child(L"runtime.log"));
  EXPECT_NE(std::string::npos, log.find("damaged")) << log;
  // The file is whole again once the runtime wrote it.
  std::vector<cef_standin::net::Cookie> on_disk;
  EXPECT_TRUE(cef_standin::net::CookieFile(folder.path()).Load(&on_disk));
  EXPECT_EQ(2u, on_disk.size());
}

TEST_F(BrowserLoadTest, TheWindowShowsThePageOnItsBackgroundColour) {
  server().Route("/page", Reply::Html("<title>Painted title</title><p>Some visible text of the page</p>"));
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefBrowserSettings settings;
  // Alpha comes first, then red, green and blue, so this is the opaque form of the RGB(0x20, 0x40,
  // 0xC0) that the pixels are compared with.
  settings.background_color = 0xFF2040C0;
  CefRefPtr<CefBrowser> browser = Load(frame, client, server().Url("/page"), nullptr, settings);
  HWND hwnd = browser->GetHost()->GetWindowHandle();
  api::BrowserInfo info;
  ASSERT_TRUE(api::FindBrowser(browser->GetIdentifier(), &info));
  EXPECT_EQ("Some visible text of the page", info.text);

  // The engine paints the page some frames later: sample the window until it shows text on the colour.
  int background = 0;
  int other = 0;
  EXPECT_TRUE(PumpUntil("the browser to fill the host's client area", [&] {
    RECT client_rect;
    GetClientRect(hwnd, &client_rect);
    HDC window_dc = GetDC(hwnd);
    background = other = 0;
    // Takes every second pixel of every second row in the top 120 rows: a window 400 pixels wide
    // gives 60 times 200, or 12000 samples. The counts are reset for each attempt, so earlier
    // frames do not add up.
    for (int y = 0; y < 120; y += 2) {
      for (int x = 0; x < client_rect.right; x += 2) {
        const COLORREF pixel = GetPixel(window_dc, x, y);
        (pixel == RGB(0x20, 0x40, 0xC0) ? background : other)++;
      }
    }
    ReleaseDC(hwnd, window_dc);
    // A window not yet painted fails the first half and a bare background fails the second, so the
    // wait ends only when both colour and text are there.
    return background > other && other > 50;  // mostly background, and text drawn on it
  }));
  EXPECT_GT(background, other);
  EXPECT_GT(other, 50);
}

}  // namespace
}  // namespace browser_tests
