// The page's window.cefQuery through the browser-side router of the wrapper
// library: real pages, a real click, answers back in the page's callbacks,
// cancellation by the page, by a new document and by the close, and pages
// that flood the router or call it wrongly.
#include <gtest/gtest.h>

#include <functional>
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

// Answers "ping" at once, refuses "refuse", leaves "unknown" to the next handler (there is none)
// and keeps every other query waiting; a persistent "ticks" hears "tick" twice, then fails.
class TestHandler : public CefMessageRouterBrowserSide::Handler {
 public:
  bool OnQuery(CefRefPtr<CefBrowser> browser,
               CefRefPtr<CefFrame> frame,
               int64 query_id,
               const CefString& request,
               bool persistent,
               CefRefPtr<Callback> callback) override {
    const std::string text = request.ToString();
    queries.push_back(text + (persistent ? " (persistent)" : ""));
    if (text == "unknown")
      return false;
    if (text == "ping") {
      callback->Success("pong");
    } else if (text == "refuse") {
      callback->Failure(7, "refused");
    } else if (text == "ticks") {
      callback->Success("tick");
      callback->Success("tick");
      callback->Failure(0, "done");
    } else {
      waiting[query_id] = callback;
    }
    return true;
  }
  void OnQueryCanceled(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int64 query_id) override {
    canceled.push_back(query_id);
  }

  std::vector<std::string> queries;
  std::map<int64, CefRefPtr<Callback> > waiting;
  std::vector<int64> canceled;
};

// A page whose title lists what its queries heard, in order.
const char kQueryPage[] =
    "<title>-</title><body style='margin:0'>"
    "<button onclick=\"ask('ping')\" style='position:absolute;left:10px;top:10px;width:120px;height:30px;"
    "background:#0088ff;border:0'>ask</button>"
    "<script>"
    "const heard = [];"
    "function report(text) { heard.push(text); document.title = heard.join(' '); }"
    "function ask(request, persistent) {"
    "  return cefQuery({request: request, persistent: !!persistent, onSuccess: r => report('ok:' + r),"
    "                   onFailure: (code, message) => report('failed:' + code + ':' + message)}); }"
    "</script>";

class BrowserQueryTest : public BrowserTestFixture {
 protected:
  void SetUp() override {
    BrowserTestFixture::SetUp();
    server().Route("/query", Reply::Html(kQueryPage));
    server().Route("/other", Reply::Html("<title>other</title>"));
    // As a test application's render-process handler does: its pages get the query functions.
    renderer_side_ = CefMessageRouterRendererSide::Create(CefMessageRouterConfig());
    ASSERT_TRUE(renderer_side_);
    client_ = new RecordingClient;
    client_->router = CefMessageRouterBrowserSide::Create(CefMessageRouterConfig());
    client_->router->AddHandler(&handler_, false);
    browser_ = CreateLoadedBrowser(frame_, client_, server().Url("/query"));
    ASSERT_TRUE(browser_);
  }
  void TearDown() override {
    if (browser_)
      browser_->GetHost()->CloseBrowser(true);
    PumpUntil("the browser to close", [this] { return client_->closed(); });
    browser_ = nullptr;
    handler_.waiting.clear();
    client_->router->RemoveHandler(&handler_);
    client_->router = nullptr;
    client_ = nullptr;
    renderer_side_ = nullptr;
    BrowserTestFixture::TearDown();
  }

  std::string LastTitle() {
    std::string title;
    for (const Event& event : client_->Events()) {
      if (event.name == "OnTitleChange")
        title = event.detail;
    }
    return title;
  }
  bool WaitForTitle(const std::string& title, DWORD timeout_ms = 10000) {
    const testing::AssertionResult shown = PumpUntil(
        "the title " + title, [&](Seen& seen) { return seen(LastTitle()) == title; }, timeout_ms);
    EXPECT_TRUE(shown);
    return static_cast<bool>(shown);
  }
  void Run(const std::string& script) { browser_->GetMainFrame()->ExecuteJavaScript(script, "", 0); }

  CefRefPtr<CefMessageRouterRendererSide> renderer_side_;
  HostFrame frame_;
  TestHandler handler_;
  CefRefPtr<RecordingClient> client_;
  CefRefPtr<CefBrowser> browser_;
};

// Without a renderer side of the router, a page has no query functions; pages set up while one
// exists have them. Only the default names are offered here.
TEST_F(BrowserQueryTest, APageHasTheQueryFunctionsOnlyWhereTheApplicationSetThemUp) {
  Run("document.title = typeof cefQuery + ' ' + typeof cefQueryCancel");
  ASSERT_TRUE(WaitForTitle("function function"));
  renderer_side_ = nullptr;
  browser_->GetMainFrame()->LoadURL(server().Url("/other"));
  ASSERT_TRUE(api::WaitForLoads(browser_->GetIdentifier(), 2, 10000));
  Run("document.title = typeof cefQuery + ' ' + typeof cefQueryCancel");
  EXPECT_TRUE(WaitForTitle("function function"));  // The page was set up with the router.
  HostFrame plain_frame;
  CefRefPtr<RecordingClient> plain = new RecordingClient;
  ASSERT_TRUE(CefBrowserHost::CreateBrowser(ChildInfo(plain_frame.hwnd()), plain.get(), server().Url("/other"),
                                            CefBrowserSettings(), nullptr));
  ASSERT_TRUE(PumpUntil("the plain browser", [&] { return plain->browser() != nullptr; }));
  ASSERT_TRUE(api::WaitForLoads(plain->browser()->GetIdentifier(), 1, 10000));
  plain->browser()->GetMainFrame()->ExecuteJavaScript("document.title = typeof cefQuery", "", 0);
  EXPECT_TRUE(PumpUntil("the plain browser's page title", [&] {
    api::BrowserInfo info;
    return api::FindBrowser(plain->browser()->GetIdentifier(), &info) && info.title == "undefined";
  }));
  plain->browser()->GetHost()->CloseBrowser(true);
  EXPECT_TRUE(PumpUntil("the plain browser closed", [&] { return plain->closed(); }));

  CefMessageRouterConfig renamed;
  renamed.js_query_function = "ask";
  EXPECT_FALSE(CefMessageRouterRendererSide::Create(renamed));
}

TEST_F(BrowserQueryTest, AClickedQueryIsAnsweredInThePage) {
  HWND window = browser_->GetHost()->GetWindowHandle();
  // The engine takes input once it has shown the page: the button's colour is on the screen.
  ASSERT_TRUE(PumpUntil("the page painted", [window] {
    HDC dc = GetDC(window);
    const COLORREF pixel = GetPixel(dc, 16, 14);
    ReleaseDC(window, dc);
    return pixel == RGB(0, 136, 255);
  }));
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 25));
  PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(60, 25));
  WaitForTitle("ok:pong");
  EXPECT_EQ(std::vector<std::string>{"ping"}, handler_.queries);
  EXPECT_TRUE(handler_.canceled.empty());
}

TEST_F(BrowserQueryTest, EachAnswerReachesItsOwnCallbacks) {
  const struct {
    const char* script;
    const char* heard;  // added to the page's running list
  } cases[] = {
      {"ask('refuse')", "failed:7:refused"},
      {"ask('unknown')", "failed:-1:The query was not handled"},
      {"ask('ticks', true)", "ok:tick ok:tick failed:0:done"},
      {"ask('ping'); ask('refuse')", "ok:pong failed:7:refused"},
  };
  std::string heard;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Run(c.script);
    heard += (heard.empty() ? "" : " ") + std::string(c.heard);
    ASSERT_TRUE(WaitForTitle(heard));
  }
  EXPECT_TRUE(handler_.waiting.empty());
  EXPECT_EQ(0, client_->router->GetPendingCount(browser_, nullptr));
}

TEST_F(BrowserQueryTest, AQueryEndsWhenThePageCancelsItLeavesOrCloses) {
  const struct {
    const char* how;
    std::function<void()> end;
  } cases[] = {
      {"cefQueryCancel", [this] { Run("cefQueryCancel(window.waiting)"); }},
      {"a new document", [this] { browser_->GetMainFrame()->LoadURL(server().Url("/other")); }},
      {"the close", [this] { browser_->GetHost()->CloseBrowser(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    handler_.canceled.clear();
    handler_.waiting.clear();
    Run("window.waiting = ask('wait')");
    ASSERT_TRUE(
        PumpUntil("handler_.waiting.size() == 1", [this](Seen& seen) { return seen(handler_.waiting.size()) == 1; }));
    const int64 query = handler_.waiting.begin()->first;
    CefRefPtr<CefMessageRouterBrowserSide::Callback> late = handler_.waiting.begin()->second;
    c.end();
    ASSERT_TRUE(
        PumpUntil("handler_.canceled.size() == 1", [this](Seen& seen) { return seen(handler_.canceled.size()) == 1; }));
    EXPECT_EQ(query, handler_.canceled[0]);
    EXPECT_EQ(0, client_->router->GetPendingCount(nullptr, nullptr));
    late->Success("too late");  // dropped: nobody waits
    DrainRuntimeTasks();
    if (std::string(c.how) == "a new document") {
      ASSERT_TRUE(PumpUntil("LastTitle() == 'other'", [this](Seen& seen) { return seen(LastTitle()) == "other"; }));
      // Back to a page with a router for the next case.
      browser_->GetMainFrame()->LoadURL(server().Url("/query"));
      ASSERT_TRUE(PumpUntil("LastTitle() == '-'", [this](Seen& seen) { return seen(LastTitle()) == "-"; }));
    }
  }
  EXPECT_EQ("-", LastTitle());
  EXPECT_TRUE(PumpUntil("the browser to close", [this] { return client_->closed(); }));
}

TEST_F(BrowserQueryTest, FloodsAndWrongCallsGetClearAnswers) {
  // Two thousand queries in one go: each is asked of the handler and each callback hears its answer.
  Run("let n = 0; for (let i = 0; i < 2000; ++i)"
      "  cefQuery({request: 'refuse', onFailure: () => { if (++n === 2000) document.title = 'all 2000'; }});");
  WaitForTitle("all 2000", 60000);  // a generous deadline: a busy machine under Wine is slow
  EXPECT_EQ(2000u, handler_.queries.size());

  // Wrong calls throw in the page and send nothing; the runtime's channel is out of the page's reach.
  const int messages = client_->Count("OnProcessMessageReceived");
  Run("const results = [];"
      "for (const call of [() => cefQuery(), () => cefQuery('text'), () => cefQuery({request: 5}),"
      "                    () => cefQuery({request: 'x', onSuccess: 3}), () => cefQuery({}, {}),"
      "                    () => cefQuery({request: 'x', persistent: 'yes'}), () => cefQueryCancel('a')]) {"
      "  try { call(); results.push('sent'); } catch (e) { results.push(e.name); } }"
      "results.push(typeof window.cefStandinQuery, cefQueryCancel(424242));"
      "document.title = results.join(' ');");
  WaitForTitle("TypeError TypeError TypeError TypeError TypeError TypeError TypeError undefined false");
  EXPECT_EQ(messages, client_->Count("OnProcessMessageReceived"));
}

}  // namespace
}  // namespace browser_tests
