// What a page can reach of the runtime: nothing but the functions a page is
// meant to call. The runtime's own scripts and bindings live in a world of
// the engine's that the page cannot see; whatever the page sends, with any
// type, size or broken text, costs no crash, no hang and no event of the
// main frame, and the browser still reloads and closes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "include/wrapper/cef_message_router.h"
#include "support/browser_host_frame.h"
#include "support/browser_recording_client.h"
#include "support/browser_test_fixture.h"

namespace browser_tests {
namespace {

namespace api = cef_standin::browser_test;
using test_server::Reply;

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// Records every query's request and answers each at once.
class RecordingHandler : public CefMessageRouterBrowserSide::Handler {
 public:
  bool OnQuery(CefRefPtr<CefBrowser> browser,
               CefRefPtr<CefFrame> frame,
               int64 query_id,
               const CefString& request,
               bool persistent,
               CefRefPtr<Callback> callback) override {
    requests.push_back(request.ToString());
    callback->Success("ok");
    return true;
  }
  std::vector<std::string> requests;
};

// A page with a draggable bar, and a page of its own site that would claim a title and regions.
const char kSealedPage[] =
    "<title>sealed</title><style>body { margin: 0 } #bar { position: absolute; left: 0; top: 0; width: 300px;"
    " height: 40px; -webkit-app-region: drag }</style><div id=bar></div>";
const char kFramePage[] =
    "<title>frame title</title><style>div { width: 100px; height: 100px; -webkit-app-region: drag }</style>"
    "<div></div><script>document.title = 'frame set';</script>";

class BrowserSealedTest : public BrowserTestFixture {
 protected:
  void SetUp() override {
    BrowserTestFixture::SetUp();
    server().Route("/sealed", Reply::Html(kSealedPage));
    server().Route("/frame", Reply::Html(kFramePage));
    // As a test application's render-process handler does: its pages get the query functions.
    renderer_side_ = CefMessageRouterRendererSide::Create(CefMessageRouterConfig());
    ASSERT_TRUE(renderer_side_);
    client_ = new RecordingClient;
    client_->handle_dialogs = true;
    client_->location_answer = 0;
    client_->router = CefMessageRouterBrowserSide::Create(CefMessageRouterConfig());
    client_->router->AddHandler(&handler_, false);
  }
  void TearDown() override {
    if (client_->browser() && !client_->closed())
      client_->browser()->GetHost()->CloseBrowser(true);
    PumpUntil("the browser closed", [this] { return client_->closed(); });
    client_->router->RemoveHandler(&handler_);
    client_->router = nullptr;
    client_ = nullptr;
    renderer_side_ = nullptr;
    BrowserTestFixture::TearDown();
  }

  std::string Last(const std::string& name) {
    std::string detail = "<none>";
    for (const Event& event : client_->Events()) {
      if (event.name == name)
        detail = event.detail;
    }
    return detail;
  }
  std::vector<std::string> All(const std::string& name) {
    std::vector<std::string> details;
    for (const Event& event : client_->Events()) {
      if (event.name == name)
        details.push_back(event.detail);
    }
    return details;
  }
  // The last title, shortened for a failure message.
  std::string LastTitleShown() {
    const std::string title = Last("OnTitleChange");
    return title.size() > 80 ? title.substr(0, 80) + "... (" + std::to_string(title.size()) + " bytes)" : title;
  }

  CefRefPtr<CefMessageRouterRendererSide> renderer_side_;
  HostFrame frame_;
  CefRefPtr<RecordingClient> client_;
  RecordingHandler handler_;
};

struct PageCase {
  const char* name;
  std::string script;  // run in the page; it ends by setting the title (the client must see |title|)
  std::string title;
};

TEST_F(BrowserSealedTest, NothingThePageSendsReachesFurtherThanItShould) {
  const std::string names =
      "['cefStandinTitle', 'cefStandinRegions', 'cefStandinLocation', 'cefStandinLocationGo', "
      "'cefStandinContextMenu', 'cefStandinQuery', 'cefStandinQueryAnswer']";
  const std::string huge = "'x'.repeat(1 << 20)";
  const PageCase kCases[] = {
      {"the runtime's functions are not in the page, whatever it calls",
       "const found = [], threw = [];"
       "for (const name of " +
           names +
           ") {"
           "  if (typeof window[name] !== 'undefined') found.push(name);"
           "  for (const arg of ['{\"x\":\"a\"}', '[[1,2,3,4,\"a\"]]', 7, null, {id: 1, url: 'http://other/'}, " +
           huge +
           ", '\\uD800'])"
           "    try { window[name](arg); } catch (e) { threw.push(e.name); } }"
           "document.title = 'found:' + found.join() + ' threw:' + new Set(threw).size + '/' + threw.length;",
       "found: threw:1/49"},
      {"the runtime's window events with details of every type",
       "const send = (type, detail) => dispatchEvent(new CustomEvent(type, {detail}));"
       "for (const detail of ['{\"x\":\"a\"}', 'not json', {query: 1}, 7, null, " +
           huge +
           ", '\\uD800',"
           "                      '{\"query\":1e300,\"request\":\"r\",\"persistent\":true}', '{\"cancel\":-1}',"
           "                      '{\"query\":\"1\",\"request\":5,\"persistent\":1}'])"
           "  send('cefstandinquery', detail);"
           "for (const detail of ['x', [[1, true, 'r']], null, [[null]], {length: 1e9}]) send('cefstandinqueryanswer', "
           "detail);"
           "for (const detail of ['a', -1, 1e300, {}, 0.5, " +
           huge +
           "]) send('cefstandinlocation', detail);"
           "for (const detail of [1, 'a', null]) send('cefstandinlocationgo', detail);"
           "document.title = 'events sent';",
       "events sent"},
      {"the page's own functions called wrongly, hugely and with broken text",
       "const results = [];"
       "for (const call of [() => cefQuery(), () => cefQuery({request: 5}), () => cefQuery({request: 'x', persistent: "
       "1}),"
       "                    () => cefQueryCancel('a'), () => cefQueryCancel(2 ** 60), () => cefQueryCancel(-1),"
       "                    () => cefQuery({request: " +
           huge +
           "}), () => cefQuery({request: 'cut \\uD83D'}),"
           "                    () => navigator.geolocation.getCurrentPosition(1, 'x', null),"
           "                    () => navigator.geolocation.clearWatch('x'), () => navigator.geolocation.clearWatch()])"
           "  try { results.push(typeof call()); } catch (e) { results.push(e.name); }"
           "document.title = results.join(' ');",
       "TypeError TypeError TypeError TypeError boolean boolean number number undefined undefined undefined"},
      {"a title cut inside a surrogate pair", "document.title = 'cut \\uD83D';", "cut " + kReplacement},
      {"a title of a megabyte", "document.title = " + huge + ";", std::string(1 << 20, 'x')},
      {"an alert cut inside a surrogate pair", "alert('alert \\uD83D'); document.title = 'after the alert';",
       "after the alert"},
      {"a same-site frame setting its title and regions",
       "const f = document.createElement('iframe'); f.src = '/frame';"
       "f.onload = () => { document.title = 'frame ' + f.contentDocument.title; }; document.body.append(f);",
       "frame frame set"},
  };
  ASSERT_TRUE(CefBrowserHost::CreateBrowser(ChildInfo(frame_.hwnd()), client_.get(), server().Url("/sealed"),
                                            CefBrowserSettings(), nullptr));
  ASSERT_TRUE(PumpUntil("the browser", [this] { return client_->browser() != nullptr; }));
  CefRefPtr<CefBrowser> browser = client_->browser();
  frame_.set_browser(browser);
  ASSERT_TRUE(api::WaitForLoads(browser->GetIdentifier(), 1, 10000));
  using R = CefDraggableRegion;
  const std::vector<CefDraggableRegion> bar = {R(CefRect(0, 0, 300, 40), true)};
  ASSERT_TRUE(PumpUntil("the draggable regions of the bar", [&](Seen& seen) {
    return seen(client_->regions.size()) == bar.size() && client_->regions == bar;
  }));

  for (const PageCase& c : kCases) {
    SCOPED_TRACE(c.name);
    browser->GetMainFrame()->ExecuteJavaScript(c.script, "", 0);
    EXPECT_TRUE(PumpUntil(
        "the title of the case", [&](test_support::Seen& seen) { return seen(Last("OnTitleChange")) == c.title; },
        20000))
        << "waited for the title " << c.title.substr(0, 80) << ", saw " << LastTitleShown();
  }

  // The queries the page sent through its own function arrived whole, repaired where broken.
  ASSERT_EQ(2u, handler_.requests.size());
  EXPECT_EQ(std::string(1 << 20, 'x'), handler_.requests[0]);
  EXPECT_EQ("cut " + kReplacement, handler_.requests[1]);
  // The alert showed, repaired.
  EXPECT_EQ(std::to_string(JSDIALOGTYPE_ALERT) + " " + server().Url("") + " alert " + kReplacement + " ",
            Last("OnJSDialog"));
  // Location requests came only from the page's own call, with the address the engine knows.
  EXPECT_EQ(std::vector<std::string>{server().Url("/sealed")}, All("OnRequestGeolocationPermission"));
  // Only the main frame's title and regions counted.
  for (const std::string& title : All("OnTitleChange"))
    EXPECT_EQ(std::string::npos, title.find("frame title")) << title;
  EXPECT_EQ(client_->regions, bar);
  EXPECT_EQ(1, client_->Count("OnDraggableRegionsChanged"));
  EXPECT_EQ(0, client_->Count("RunContextMenu"));
  EXPECT_EQ(0, client_->Count("OnRenderProcessTerminated"));

  // The browser still loads on command, and closes (the fixture checks nothing is left).
  const int loads = client_->Count("OnLoadEnd");
  browser->ReloadIgnoreCache();
  EXPECT_TRUE(PumpUntil("one more load's end",
                        [&](test_support::Seen& seen) { return seen(client_->Count("OnLoadEnd")) == loads + 1; }));
}

TEST_F(BrowserSealedTest, APageTextCutInsideASurrogatePairStillEndsItsLoad) {
  // The runtime reads the first 65,536 units of the page's text when a load ends: here that cuts
  // a character outside the basic plane in two.
  server().Route("/astral",
                 Reply::Html("<title>astral</title><body>" + std::string(65535, 'a') + "\xF0\x9F\x98\x80 tail</body>"));
  ASSERT_TRUE(CefBrowserHost::CreateBrowser(ChildInfo(frame_.hwnd()), client_.get(), server().Url("/astral"),
                                            CefBrowserSettings(), nullptr));
  ASSERT_TRUE(PumpUntil("the browser", [this] { return client_->browser() != nullptr; }));
  CefRefPtr<CefBrowser> browser = client_->browser();
  frame_.set_browser(browser);
  ASSERT_TRUE(api::WaitForLoads(browser->GetIdentifier(), 1, 10000));
  EXPECT_EQ("200", Last("OnLoadEnd"));
  // F5 afterwards reaches the server, and loads.
  auto requests = [this] {
    int count = 0;
    for (const test_server::ReceivedRequest& request : server().Requests())
      count += request.path == "/astral" ? 1 : 0;
    return count;
  };
  EXPECT_EQ(1, requests());
  browser->ReloadIgnoreCache();
  ASSERT_TRUE(api::WaitForLoads(browser->GetIdentifier(), 2, 10000)) << "loads seen: " << client_->Count("OnLoadEnd");
  EXPECT_EQ(2, requests());
}

}  // namespace
}  // namespace browser_tests
