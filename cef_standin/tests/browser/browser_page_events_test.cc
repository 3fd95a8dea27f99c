// What a page does besides loading: external schemes, developer tools,
// alerts, authentication, and the events the client hears of.
#include <gtest/gtest.h>

#include <thread>

#include "cef_standin/browser_test_api.h"
#include "cef_standin/test_api.h"
#include "include/cef_request_context_handler.h"
#include "support/browser_host_frame.h"
#include "support/browser_owned_dialog.h"
#include "support/browser_recording_client.h"
#include "support/browser_test_fixture.h"

namespace browser_tests {
namespace {

namespace api = cef_standin::browser_test;
using test_server::Reply;

// Adds two shorthands to the shared browser fixture. The tests follow one pattern: a
// RecordingClient logs each callback as a name with a detail, the test triggers something, pumps
// until the log or the client shows the result, then compares.
class BrowserPageEventsTest : public BrowserTestFixture {
 protected:
  CefRefPtr<CefBrowser> CreateLoaded(HostFrame& frame,
                                     CefRefPtr<RecordingClient> client,
                                     const std::string& url,
                                     CefRefPtr<CefRequestContext> context = nullptr) {
    return CreateLoadedBrowser(frame, client, url, context);
  }

  static std::string Last(RecordingClient* client, const std::string& name) {
    std::string detail = "<none>";
    for (const Event& event : client->Events()) {
      if (event.name == name)
        detail = event.detail;
    }
    return detail;
  }
};

// Opens an external link once with the client refusing and once with it allowing, and checks that
// the page itself stays where it was both times.
TEST_F(BrowserPageEventsTest, ExternalSchemesGoToTheSystemOnlyWhenAllowed) {
  struct Case {
    bool allow;
    size_t launches;
    int load_errors;
  };
  // Refused: nothing is launched and the navigation ends in one load error. Allowed: one launch
  // and no load error, since the link was handed over.
  const Case cases[] = {{false, 0, 1}, {true, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allow);
    // Launches are recorded outside the client and the browser, so ones left from earlier would be
    // counted in this case.
    api::ClearExternalLaunches();
    HostFrame frame;
    CefRefPtr<RecordingClient> client = new RecordingClient;
    client->allow_protocol = c.allow;
    CefRefPtr<CefBrowser> browser = CreateLoaded(frame, client, "about:blank");
    api::Navigate(browser->GetIdentifier(), "tencent://message/?uin=1");
    ASSERT_TRUE(PumpUntil("OnProtocolExecution calls == 1",
                          [&client](Seen& seen) { return seen(client->Count("OnProtocolExecution")) == 1; }));
    // The client's callback comes before the outcome of its answer. Running the queued tasks first
    // gives a launch or load error time to appear, without which the checks for zero would prove
    // little.
    DrainRuntimeTasks();
    EXPECT_EQ("tencent://message/?uin=1", Last(client, "OnProtocolExecution"));
    const auto launches = api::ExternalLaunches();
    // Fatal on a mismatch, because launches[0] is read just below and an empty list has no such
    // element.
    ASSERT_EQ(c.launches, launches.size());
    if (c.launches) {
      EXPECT_EQ("tencent://message/?uin=1", launches[0].url);
    }
    EXPECT_EQ(c.load_errors, client->Count("OnLoadError"));
    EXPECT_EQ("about:blank", browser->GetMainFrame()->GetURL().ToString());
  }
}

// Follows one page through four requests for developer tools: the first makes them, the next two
// add nothing, and the fourth, after the tools closed, makes new ones that then close with the
// page.
TEST_F(BrowserPageEventsTest, OneDeveloperToolsBrowserPerPageClosingWithIt) {
  server().Route("/page", Reply::Html("<title>inspected</title>"));
  HostFrame frame;
  HostFrame tools_frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<RecordingClient> tools_client = new RecordingClient;
  CefRefPtr<RecordingClient> second_client = new RecordingClient;
  CefRefPtr<CefBrowser> browser = CreateLoaded(frame, client, server().Url("/page"));
  browser->GetHost()->ShowDevTools(ChildInfo(tools_frame.hwnd()), tools_client.get(), CefBrowserSettings(), CefPoint());
  // Asked again while the first tools are on their way, then once they are open: nothing new.
  browser->GetHost()->ShowDevTools(ChildInfo(tools_frame.hwnd()), second_client.get(), CefBrowserSettings(),
                                   CefPoint());
  // The engine's own front end, once connected to the inspected page, names it in its title.
  std::string inspected = server().Url("/page");
  inspected.erase(0, inspected.find("://") + 3);
  // The front end is a large application: it takes seconds to come up on a busy machine.
  ASSERT_TRUE(PumpUntil(
      "the last OnTitleChange == 'DevTools - ' + inspected",
      [&](Seen& seen) { return seen(Last(tools_client, "OnTitleChange")) == "DevTools - " + inspected; }, 60000))
      << Last(tools_client, "OnTitleChange");
  browser->GetHost()->ShowDevTools(ChildInfo(tools_frame.hwnd()), second_client.get(), CefBrowserSettings(),
                                   CefPoint());
  DrainRuntimeTasks();
  // The page and its first tools make two. The second client heard nothing and has just this
  // test's reference, so the repeated requests neither used nor kept it.
  EXPECT_EQ(2u, api::Browsers().size());
  EXPECT_TRUE(second_client->Names().empty());
  EXPECT_TRUE(second_client->HasOneRef());

  // Once they closed, the next call makes new ones.
  tools_client->browser()->GetHost()->CloseBrowser(true);
  // The close has to be complete before the next request: while the first tools exist, a request
  // creates nothing and the wait for OnAfterCreated below would time out.
  ASSERT_TRUE(PumpUntil("OnBeforeClose calls == 1",
                        [&tools_client](Seen& seen) { return seen(tools_client->Count("OnBeforeClose")) == 1; }));
  browser->GetHost()->ShowDevTools(ChildInfo(tools_frame.hwnd()), second_client.get(), CefBrowserSettings(),
                                   CefPoint());
  ASSERT_TRUE(PumpUntil("OnAfterCreated calls == 1",
                        [&second_client](Seen& seen) { return seen(second_client->Count("OnAfterCreated")) == 1; }));

  browser = nullptr;
  // The page's frame is the one told to close and tools_frame gets no message, so the tools'
  // OnBeforeClose shows that they went because their page did.
  PostMessageW(frame.hwnd(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil("OnBeforeClose calls == 1",
                        [&second_client](Seen& seen) { return seen(second_client->Count("OnBeforeClose")) == 1; }));
}

// A person at the runtime's own dialog: finds it (owned by |owner|), reads its message, types
// |input| into its edit when it has one, and clicks |button|.
struct DialogHand {
  DialogHand(HWND dialog_owner, int clicked, const std::wstring& typed)
      : owner(dialog_owner), button(clicked), input(typed) {}
  HWND owner;
  int button;
  std::wstring input;
  std::wstring message;
  std::wstring title;
  bool found = false;

  // Runs on a thread of its own while the test thread pumps. The result fields have no lock: the
  // test reads them after joining the thread.
  void Act() {
    // Gives up after 15 s with |found| still false, so a dialog that does not appear fails the
    // test's check instead of blocking its join.
    HWND dialog = WaitForOwnedDialog(owner, 15000);
    if (!dialog)
      return;
    found = true;
    wchar_t text[256] = {};
    GetDlgItemTextW(dialog, 0xFFFF, text, 256);
    message = text;
    GetWindowTextW(dialog, text, 256);
    title = text;
    // A dialog without an edit field, such as an alert, skips this. The text is sent, not posted,
    // so it is in place before the click is queued.
    if (HWND edit = FindWindowExW(dialog, nullptr, L"Edit", nullptr))
      SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(input.c_str()));
    // Posted so that this thread can finish without waiting for whatever the click sets off in the
    // dialog's own thread.
    PostMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
  }
};

// A page that names itself "ready" once the engine shows it (the runtime may finish loading first).
const char kReadyPage[] =
    "<title>start</title><script>addEventListener('load', () => document.title = 'ready');</script>";

// Runs alert, confirm and prompt one after another in the same page, with a second thread playing
// the person, and reads each script's result from the title the script sets.
TEST_F(BrowserPageEventsTest, PageDialogsAskThePersonThroughTheDefaultDialog) {
  server().Route("/page", Reply::Html(kReadyPage));
  struct Case {
    const char* script;
    int button;
    const wchar_t* input;
    const char* title;
    const wchar_t* message;
    const wchar_t* dialog_title;
  };
  // The title proves both that the script resumed and what it got. In the last row "typed" is
  // entered but Cancel is clicked, so prompt() returns null and the title becomes "got null". The
  // alert's text is UTF-8 in the script and UTF-16 in the expected message, the same characters
  // both times.
  const Case cases[] = {
      {"alert('\xE4\xB8\x8B\xE8\xBD\xBD\xE5\xAE\x8C\xE6\x88\x90'); document.title = 'after alert';", IDOK, L"",
       "after alert", L"\u4e0b\u8f7d\u5b8c\u6210", L"JavaScript Alert - "},
      {"document.title = String(confirm('sure?'));", IDOK, L"", "true", L"sure?", L"JavaScript Confirm - "},
      {"document.title = String(confirm('sure?'));", IDCANCEL, L"", "false", L"sure?", L"JavaScript Confirm - "},
      {"document.title = 'got ' + prompt('name?', 'x');", IDOK, L"\u8ba2\u5355 7", "got \xE8\xAE\xA2\xE5\x8D\x95 7",
       L"name?", L"JavaScript Prompt - "},
      {"document.title = 'got ' + prompt('name?', 'x');", IDCANCEL, L"typed", "got null", L"name?",
       L"JavaScript Prompt - "},
  };
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<CefBrowser> browser = CreateLoaded(frame, client, server().Url("/page"));
  // The scripts below report through the title, so the page's own change to "ready" must be over
  // first or it could overwrite theirs.
  ASSERT_TRUE(PumpUntil("the last OnTitleChange == 'ready'",
                        [&](Seen& seen) { return seen(Last(client, "OnTitleChange")) == "ready"; }));
  // The dialog's title ends in the page's origin, which has no trailing slash, so the one from "/"
  // is removed.
  std::wstring origin = server().WideUrl("/");
  origin.pop_back();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const int closed = client->Count("OnDialogClosed");
    DialogHand hand(frame.hwnd(), c.button, c.input);
    // Started before the script, so someone is already looking for the dialog while the test
    // thread is held up by the pumping below.
    std::thread person(&DialogHand::Act, &hand);
    browser->GetMainFrame()->ExecuteJavaScript(c.script, "", 0);
    // Not fatal on purpose: returning here would destroy |person| while it is still joinable,
    // which ends the whole process through std::terminate.
    EXPECT_TRUE(PumpUntil("the last OnTitleChange == c.title",
                          [&](Seen& seen) { return seen(Last(client, "OnTitleChange")) == c.title; }));
    // Must come before any look at |hand|, which the other thread writes, and before |hand| goes
    // out of scope.
    person.join();
    EXPECT_TRUE(hand.found);
    EXPECT_EQ(c.message, hand.message);
    EXPECT_EQ(c.dialog_title + origin, hand.title);
    EXPECT_EQ(closed + 1, client->Count("OnDialogClosed"));
  }
  EXPECT_EQ(5, client->Count("OnJSDialog"));
}

// With a client that answers for itself, the same kinds of dialog complete without a DialogHand to
// click anything.
TEST_F(BrowserPageEventsTest, AJsDialogHandlerAnswersInsteadOfThePerson) {
  server().Route("/page", Reply::Html(kReadyPage));
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  client->handle_dialogs = true;
  client->prompt_answer = L"from handler";
  CefRefPtr<CefBrowser> browser = CreateLoaded(frame, client, server().Url("/page"));
  ASSERT_TRUE(PumpUntil("the last OnTitleChange == 'ready'",
                        [&](Seen& seen) { return seen(Last(client, "OnTitleChange")) == "ready"; }));
  // confirm() gives true and prompt() gives the handler's text instead of its default "seed", so
  // the title reads "true from handler".
  browser->GetMainFrame()->ExecuteJavaScript("document.title = confirm('a') + ' ' + prompt('b', 'seed');", "", 0);
  ASSERT_TRUE(PumpUntil("the last OnTitleChange == 'true from handler'", [&](Seen& seen) {
    return seen(Last(client, "OnTitleChange")) == "true from handler";
  })) << testing::PrintToString(client->Names());
  std::string origin = server().Url("/");
  origin.pop_back();
  std::vector<std::string> asked;
  for (const Event& event : client->Events()) {
    if (event.name == "OnJSDialog")
      asked.push_back(event.detail);
  }
  // Each detail holds the type, origin, message and default text, parted by spaces. A confirm has
  // no default text, which is why its entry ends in a space after "a".
  const std::vector<std::string> expected = {std::to_string(JSDIALOGTYPE_CONFIRM) + " " + origin + " a ",
                                             std::to_string(JSDIALOGTYPE_PROMPT) + " " + origin + " b seed"};
  EXPECT_EQ(expected, asked);
  EXPECT_EQ(0, client->Count("OnDialogClosed"));  // only the runtime's own dialog reports closing

  // A new document resets the dialog state.
  const int resets = client->Count("OnResetDialogState");
  // The count is taken before loading and compared with ">", since the first load may already have
  // reported resets and a new document may report more than one.
  browser->GetMainFrame()->LoadURL(server().Url("/page"));
  ASSERT_TRUE(PumpUntil("OnResetDialogState calls > resets",
                        [&](Seen& seen) { return seen(client->Count("OnResetDialogState")) > resets; }));
}

// Checks the reported regions at load, after each change to the elements, and after a rapid series
// of changes.
TEST_F(BrowserPageEventsTest, DraggableRegionsFollowThePageInDocumentOrder) {
  server().Route(
      "/regions",
      Reply::Html(
          "<title>regions</title><style>body { margin: 0 } #bar { position: absolute; left: 0; top: 0; width: 300px;"
          " height: 40px; -webkit-app-region: drag } #box { position: absolute; left: 200px; top: 5px; width: 50px;"
          " height: 20px; app-region: no-drag }</style><div id=bar><div id=box></div></div>"));
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<CefBrowser> browser = CreateLoaded(frame, client, server().Url("/regions"));
  // Pumps until the client's latest list equals |expected|, or returns false when the wait runs
  // out. The comparison covers order too: the bar comes before the box nested in it.
  auto regions_are = [&client](const std::vector<CefDraggableRegion>& expected) {
    return PumpUntil("the expected draggable regions", [&] { return client->regions == expected; });
  };
  using R = CefDraggableRegion;
  EXPECT_TRUE(regions_are({R(CefRect(0, 0, 300, 40), true), R(CefRect(200, 5, 50, 20), false)}));
  const struct {
    const char* script;
    std::vector<CefDraggableRegion> regions;
  } changes[] = {
      {"box.style.left = '10px'; box.style.width = '30px';",
       {R(CefRect(0, 0, 300, 40), true), R(CefRect(10, 5, 30, 20), false)}},
      {"box.remove();", {R(CefRect(0, 0, 300, 40), true)}},
      {"bar.remove();", {}},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.script);
    browser->GetMainFrame()->ExecuteJavaScript(change.script, "", 0);
    EXPECT_TRUE(regions_are(change.regions));
  }

  // A flood of changes: a few reports, the last state wins, nothing repeated.
  const int before = client->Count("OnDraggableRegionsChanged");
  // The first step sets width 100 with n = 0 and the last sets 599 with n = 499. Then ++n reaches
  // 500 and the title changes, so the final region is 599 wide.
  browser->GetMainFrame()->ExecuteJavaScript(
      "const bar = document.createElement('div'); bar.style.cssText = 'position: absolute; height: 40px;"
      " -webkit-app-region: drag'; document.body.append(bar);"
      " let n = 0; const step = () => { bar.style.width = (100 + n) + 'px';"
      " if (++n < 500) setTimeout(step, 0); else document.title = 'flooded'; }; step();",
      "", 0);
  ASSERT_TRUE(PumpUntil("the last OnTitleChange == 'flooded'",
                        [&](Seen& seen) { return seen(Last(client, "OnTitleChange")) == "flooded"; }));
  EXPECT_TRUE(regions_are({R(CefRect(0, 0, 599, 40), true)}));
  // Lets reports still queued arrive before they are counted. The limit of 100 for 500 width
  // changes checks that changes are merged, without fixing an exact number that depends on timing.
  DrainRuntimeTasks();
  EXPECT_LT(client->Count("OnDraggableRegionsChanged") - before, 100);
}

// Takes one page through every pairing tested of client answer and device position, then leaves a
// request open while the page is replaced.
TEST_F(BrowserPageEventsTest, LocationRequestsGetTheClientsAnswer) {
  server().Route("/locate", Reply::Html(kReadyPage));
  // Puts the outcome in the title: coordinates cut to two decimals, so 31.2304 and 121.4737 become
  // "at 31.23,121.47", or the numeric code of the error.
  const char kLocate[] =
      "navigator.geolocation.getCurrentPosition(p => document.title = 'at ' + p.coords.latitude.toFixed(2) + ','"
      " + p.coords.longitude.toFixed(2), e => document.title = 'error ' + e.code);";
  enum class Device { kWithoutPosition, kAtAPosition };
  const struct {
    const char* name;
    Device device;
    int answer;  // 1 allow, 0 refuse, -1 kept and released unanswered
    const char* title;
  } cases[] = {
      {"allowed, no position source", Device::kWithoutPosition, 1, "error 2"},  // position unavailable
      {"allowed", Device::kAtAPosition, 1, "at 31.23,121.47"},
      {"refused", Device::kAtAPosition, 0, "error 1"},
      {"unanswered", Device::kAtAPosition, -1, "error 1"},
      {"allowed again", Device::kAtAPosition, 1, "at 31.23,121.47"},
      {"refused, no position source", Device::kWithoutPosition, 0, "error 1"},
  };
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<CefBrowser> browser = CreateLoaded(frame, client, server().Url("/locate"));
  ASSERT_TRUE(PumpUntil("the last OnTitleChange == 'ready'",
                        [&](Seen& seen) { return seen(Last(client, "OnTitleChange")) == "ready"; }));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.device == Device::kAtAPosition)
      api::SetDevicePosition(31.2304, 121.4737, 10);
    else
      api::ClearDevicePosition();
    client->location_answer = c.answer;
    const int asked = client->Count("OnRequestGeolocationPermission");
    browser->GetMainFrame()->ExecuteJavaScript(kLocate, "", 0);
    // Exactly one more request per case: the page must ask the client afresh each time and not
    // reuse the answer from the case before.
    ASSERT_TRUE(PumpUntil("OnRequestGeolocationPermission calls == asked + 1", [&](Seen& seen) {
      return seen(client->Count("OnRequestGeolocationPermission")) == asked + 1;
    }));
    EXPECT_EQ(server().Url("/locate"), Last(client, "OnRequestGeolocationPermission"));
    // Letting go of the kept callback without calling it must count as a refusal. Otherwise the
    // page would go on waiting and the title would not become "error 1".
    if (c.answer < 0)
      client->pending_location = nullptr;
    EXPECT_TRUE(PumpUntil("the last OnTitleChange == c.title",
                          [&](Seen& seen) { return seen(Last(client, "OnTitleChange")) == c.title; }));
    // Neighbouring cases can expect the same title, as "refused" and "unanswered" both do. Without
    // this reset the next wait would be met at once by the old title.
    browser->GetMainFrame()->ExecuteJavaScript("document.title = 'idle';", "", 0);
    ASSERT_TRUE(PumpUntil("the last OnTitleChange == 'idle'",
                          [&](Seen& seen) { return seen(Last(client, "OnTitleChange")) == "idle"; }));
  }

  api::ClearDevicePosition();

  // A request still open when the page goes is cancelled.
  client->location_answer = -1;
  browser->GetMainFrame()->ExecuteJavaScript(kLocate, "", 0);
  // The request has to be open before the page is replaced, or there would be nothing to cancel.
  ASSERT_TRUE(PumpUntil("client->pending_location != nullptr",
                        [&](Seen& seen) { return seen(client->pending_location) != nullptr; }));
  browser->GetMainFrame()->LoadURL(server().Url("/locate"));
  ASSERT_TRUE(PumpUntil("OnCancelGeolocationPermission calls == 1",
                        [&](Seen& seen) { return seen(client->Count("OnCancelGeolocationPermission")) == 1; }));
  // The test does not clear the callback itself here, so it must have been dropped along with the
  // cancellation.
  EXPECT_FALSE(client->pending_location);
}

// A server route demanding basic authentication is opened once without a user name and once with
// the right one. The title and status show which answer the page finally got.
TEST_F(BrowserPageEventsTest, AChallengeAsksForCredentialsOnTheIoThread) {
  server().SetHandler([](const test_server::ReceivedRequest& request) {
    Reply reply;
    reply.status = 0;  // not this handler's: the routes answer
    if (request.path != "/auth")
      return reply;
    if (request.Header("Authorization") == "Basic ZGVtbzpkZW1v")  // demo:demo
      return Reply::Html("<title>welcome</title>");
    // Sent when the credentials are missing or different. The body matters too: when the client
    // gives none, this page is what loads, hence the title "denied" with status 401.
    Reply challenge = Reply::Html("<title>denied</title>");
    challenge.status = 401;
    challenge.reason = "Unauthorized";
    challenge.headers.emplace_back("WWW-Authenticate", "Basic realm=\"Mornix\"");
    return challenge;
  });
  struct Case {
    std::wstring user;
    std::string title;
    std::string end;
  };
  // Refused first: once given, the engine keeps the credentials for the server (as CEF's context does).
  const Case cases[] = {{L"", "denied", "401"}, {L"demo", "welcome", "200"}};
  for (const Case& c : cases) {
    HostFrame frame;
    CefRefPtr<RecordingClient> client = new RecordingClient;
    client->auth_user = c.user;
    client->auth_password = L"demo";
    CreateLoaded(frame, client, server().Url("/auth"));
    // The detail is the realm followed by the scheme. It also proves that the callback came, so
    // the thread check in the loop below has at least one event to look at.
    EXPECT_EQ("Mornix basic", Last(client, "GetAuthCredentials"));
    for (const Event& event : client->Events()) {
      if (event.name == "GetAuthCredentials") {
        EXPECT_EQ(cef_standin::test::IoThreadId(), event.thread_id);
      }
    }
    EXPECT_EQ(c.title, Last(client, "OnTitleChange"));
    EXPECT_EQ(c.end, Last(client, "OnLoadEnd"));
  }
  server().SetHandler(nullptr);
}

// Decides for PDF alone. For other types it returns false and leaves |plugin_policy| untouched, so
// the decision stays with the caller.
class PdfOnlyHandler : public CefRequestContextHandler {
 public:
  bool OnBeforePluginLoad(const CefString& mime_type,
                          const CefString& plugin_url,
                          const CefString& top_origin_url,
                          CefRefPtr<CefWebPluginInfo> plugin_info,
                          PluginPolicy* plugin_policy) override {
    if (mime_type != CefString("application/pdf"))
      return false;
    *plugin_policy = PLUGIN_POLICY_ALLOW;
    return true;
  }
  IMPLEMENT_REFCOUNTING(PdfOnlyHandler);
};

// Raises page events through the test interface and checks each right after the call, with no
// pumping between, so the handlers must have run by the time a call returns.
TEST_F(BrowserPageEventsTest, PageEventsReachTheirHandlers) {
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  // The plugin handler belongs to the request context, not to the client, so the browser must be
  // created with this context for LoadPlugin below to reach it.
  CefRefPtr<CefRequestContext> context =
      CefRequestContext::CreateContext(CefRequestContext::GetGlobalContext(), new PdfOnlyHandler());
  const int id = CreateLoaded(frame, client, "about:blank", context)->GetIdentifier();
  // Starts as the opposite of what ShowTooltip should report, so an answer that is not written
  // would fail the check.
  bool answer = true;

  ASSERT_TRUE(api::SetFullscreen(id, true));
  EXPECT_EQ("true", Last(client, "OnFullscreenModeChange"));
  ASSERT_TRUE(api::NavigateSubFrame(id, "inner", "http://sub/frame"));
  EXPECT_EQ("http://sub/frame", Last(client, "OnAddressChange"));
  // The sub-frame's address was reported to the client, yet the main frame's address must stay the
  // same.
  EXPECT_EQ("about:blank", client->browser()->GetMainFrame()->GetURL().ToString());
  ASSERT_TRUE(api::ShowTooltip(id, "tip", &answer));
  EXPECT_FALSE(answer);
  ASSERT_TRUE(api::SetStatusMessage(id, "status"));
  EXPECT_EQ("status", Last(client, "OnStatusMessage"));

  ASSERT_TRUE(api::LogConsoleMessage(id, "kept", "page.js", 3, &answer));
  EXPECT_FALSE(answer);
  // From here the client claims console messages. The newest line of output must still be "kept",
  // which shows that the second message did not reach it.
  client->handle_console = true;
  ASSERT_TRUE(api::LogConsoleMessage(id, "swallowed", "page.js", 4, &answer));
  EXPECT_TRUE(answer);
  const auto console = api::ConsoleOutput();
  ASSERT_FALSE(console.empty());
  EXPECT_NE(std::string::npos, console.back().find("kept"));

  api::ExternalDrag drag;
  drag.link_url = "http://dragged/";
  // Copy is 1 and link is 2, giving the "mask=3" checked below. The cast is needed because
  // combining the enum values yields an integer.
  drag.allowed_operations = static_cast<cef_drag_operations_mask_t>(DRAG_OPERATION_COPY | DRAG_OPERATION_LINK);
  const bool cancels[] = {false, true};
  for (bool cancel : cancels) {
    client->cancel_drag = cancel;
    // Preset to the wrong value, so that each pass proves DragEnter wrote the client's answer.
    bool cancelled = !cancel;
    ASSERT_TRUE(api::DragEnter(id, drag, &cancelled));
    EXPECT_EQ(cancel, cancelled);
  }
  EXPECT_EQ("http://dragged/ mask=3", Last(client, "OnDragEnter"));

  cef_plugin_policy_t policy = PLUGIN_POLICY_BLOCK;
  ASSERT_TRUE(api::LoadPlugin(id, "application/pdf", "http://h/doc.pdf", &policy));
  EXPECT_EQ(PLUGIN_POLICY_ALLOW, policy);
  ASSERT_TRUE(api::LoadPlugin(id, "application/x-shockwave-flash", "http://h/a.swf", &policy));
  // |policy| still held ALLOW from the PDF call, so this value shows that the default was written
  // when the handler declined.
  EXPECT_EQ(PLUGIN_POLICY_DETECT_IMPORTANT, policy);

  ASSERT_TRUE(api::TerminateRenderer(id, TS_PROCESS_CRASHED));
  EXPECT_EQ(std::to_string(TS_PROCESS_CRASHED), Last(client, "OnRenderProcessTerminated"));
}

// The client's permission must reach the recorded answer, and the question must be put to it on
// the IO thread.
TEST_F(BrowserPageEventsTest, QuotaRequestsGetTheClientsAnswer) {
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  const int id = CreateLoaded(frame, client, "about:blank")->GetIdentifier();
  client->allow_quota = true;
  ASSERT_TRUE(api::RequestQuota(id, "http://h/", 1024));
  // The question goes through another thread, so the answer may still be pending when RequestQuota
  // returns and has to be waited for.
  ASSERT_TRUE(PumpUntil("api::QuotaAnswers().back().answer != api::Permission::kPending", [](Seen& seen) {
    return seen(api::QuotaAnswers().back().answer) != api::Permission::kPending;
  }));
  EXPECT_EQ(api::Permission::kAllowed, api::QuotaAnswers().back().answer);
  for (const Event& event : client->Events()) {
    if (event.name == "OnQuotaRequest") {
      EXPECT_EQ(cef_standin::test::IoThreadId(), event.thread_id);
    }
  }
}

}  // namespace
}  // namespace browser_tests
