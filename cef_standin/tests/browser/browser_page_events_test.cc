// What a page does besides loading: external schemes, developer tools,
// alerts, authentication, and the events the client hears of.
#include <gtest/gtest.h>

#include <thread>

#include "cef_standin/browser_test_api.h"
#include "cef_standin/test_api.h"
#include "include/cef_request_context_handler.h"
#include "support/browser_host_frame.h"
#include "support/browser_recording_client.h"
#include "support/browser_test_fixture.h"

namespace browser_tests {
namespace {

namespace api = cef_standin::browser_test;
using test_server::Reply;

class BrowserPageEventsTest : public BrowserTestFixture {
 protected:
  CefRefPtr<CefBrowser> CreateLoaded(HostFrame& frame,
                                     CefRefPtr<RecordingClient> client,
                                     const std::string& url,
                                     CefRefPtr<CefRequestContext> context = nullptr) {
    EXPECT_TRUE(
        CefBrowserHost::CreateBrowser(ChildInfo(frame.hwnd()), client.get(), url, CefBrowserSettings(), context));
    EXPECT_TRUE(PumpUntil([&client] { return client->browser() != nullptr; }));
    CefRefPtr<CefBrowser> browser = client->browser();
    EXPECT_TRUE(api::WaitForLoads(browser->GetIdentifier(), 1, 10000));
    frame.set_browser(browser);
    return browser;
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

TEST_F(BrowserPageEventsTest, ExternalSchemesGoToTheSystemOnlyWhenAllowed) {
  struct Case {
    bool allow;
    size_t launches;
    int load_errors;
  };
  const Case cases[] = {{false, 0, 1}, {true, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allow);
    api::ClearExternalLaunches();
    HostFrame frame;
    CefRefPtr<RecordingClient> client = new RecordingClient;
    client->allow_protocol = c.allow;
    CefRefPtr<CefBrowser> browser = CreateLoaded(frame, client, "about:blank");
    api::Navigate(browser->GetIdentifier(), "tencent://message/?uin=1");
    ASSERT_TRUE(PumpUntil([&client] { return client->Count("OnProtocolExecution") == 1; }));
    DrainRuntimeTasks();
    EXPECT_EQ("tencent://message/?uin=1", Last(client, "OnProtocolExecution"));
    const auto launches = api::ExternalLaunches();
    ASSERT_EQ(c.launches, launches.size());
    if (c.launches) {
      EXPECT_EQ("tencent://message/?uin=1", launches[0].url);
    }
    EXPECT_EQ(c.load_errors, client->Count("OnLoadError"));
    EXPECT_EQ("about:blank", browser->GetMainFrame()->GetURL().ToString());
  }
}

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
  ASSERT_TRUE(PumpUntil([&tools_client] { return tools_client->Count("OnTitleChange") == 1; }));
  browser->GetHost()->ShowDevTools(ChildInfo(tools_frame.hwnd()), second_client.get(), CefBrowserSettings(),
                                   CefPoint());
  DrainRuntimeTasks();
  EXPECT_EQ("Developer Tools - " + server().Url("/page"), Last(tools_client, "OnTitleChange"));
  EXPECT_EQ(2u, api::Browsers().size());
  EXPECT_TRUE(second_client->Names().empty());
  EXPECT_TRUE(second_client->HasOneRef());

  // Once they closed, the next call makes new ones.
  tools_client->browser()->GetHost()->CloseBrowser(true);
  ASSERT_TRUE(PumpUntil([&tools_client] { return tools_client->Count("OnBeforeClose") == 1; }));
  browser->GetHost()->ShowDevTools(ChildInfo(tools_frame.hwnd()), second_client.get(), CefBrowserSettings(),
                                   CefPoint());
  ASSERT_TRUE(PumpUntil([&second_client] { return second_client->Count("OnAfterCreated") == 1; }));

  browser = nullptr;
  PostMessageW(frame.hwnd(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil([&second_client] { return second_client->Count("OnBeforeClose") == 1; }));
}

// Closes the first message box that appears and reports its text.
void CloseMessageBox(std::wstring* text) {
  const ULONGLONG deadline = GetTickCount64() + 15000;
  HWND box = nullptr;
  wchar_t buffer[256] = {};
  while (GetTickCount64() < deadline) {
    box = FindWindowW(L"#32770", nullptr);
    if (box && IsWindowVisible(box) && GetDlgItemTextW(box, 0xFFFF, buffer, 256) > 0)
      break;
    WaitForSingleObject(GetCurrentThread(), 20);
  }
  *text = buffer;
  if (box)
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST_F(BrowserPageEventsTest, AlertShowsTheDefaultDialogOwnedByTheTopLevelWindow) {
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<CefBrowser> browser = CreateLoaded(frame, client, "about:blank");
  std::wstring shown;
  std::thread closer(CloseMessageBox, &shown);
  browser->GetMainFrame()->ExecuteJavaScript("alert('\xE4\xB8\x8B\xE8\xBD\xBD\xE5\xAE\x8C\xE6\x88\x90');", "", 0);
  browser->GetMainFrame()->ExecuteJavaScript("document.title = 'ignored';", "", 0);
  closer.join();
  EXPECT_EQ(L"\u4e0b\u8f7d\u5b8c\u6210", shown);
  EXPECT_EQ(2u, api::ExecutedScripts(browser->GetIdentifier()).size());
}

TEST_F(BrowserPageEventsTest, AChallengeAsksForCredentialsOnTheIoThread) {
  server().SetHandler([](const test_server::ReceivedRequest& request) {
    Reply reply;
    reply.status = 0;  // not this handler's: the routes answer
    if (request.path != "/auth")
      return reply;
    if (request.Header("Authorization") == "Basic ZGVtbzpkZW1v")  // demo:demo
      return Reply::Html("<title>welcome</title>");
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

TEST_F(BrowserPageEventsTest, PageEventsReachTheirHandlers) {
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<CefRequestContext> context =
      CefRequestContext::CreateContext(CefRequestContext::GetGlobalContext(), new PdfOnlyHandler());
  const int id = CreateLoaded(frame, client, "about:blank", context)->GetIdentifier();
  bool answer = true;

  ASSERT_TRUE(api::SetFullscreen(id, true));
  EXPECT_EQ("true", Last(client, "OnFullscreenModeChange"));
  ASSERT_TRUE(api::NavigateSubFrame(id, "inner", "http://sub/frame"));
  EXPECT_EQ("http://sub/frame", Last(client, "OnAddressChange"));
  EXPECT_EQ("about:blank", client->browser()->GetMainFrame()->GetURL().ToString());
  ASSERT_TRUE(api::ShowTooltip(id, "tip", &answer));
  EXPECT_FALSE(answer);
  ASSERT_TRUE(api::SetStatusMessage(id, "status"));
  EXPECT_EQ("status", Last(client, "OnStatusMessage"));

  ASSERT_TRUE(api::LogConsoleMessage(id, "kept", "page.js", 3, &answer));
  EXPECT_FALSE(answer);
  client->handle_console = true;
  ASSERT_TRUE(api::LogConsoleMessage(id, "swallowed", "page.js", 4, &answer));
  EXPECT_TRUE(answer);
  const auto console = api::ConsoleOutput();
  ASSERT_FALSE(console.empty());
  EXPECT_NE(std::string::npos, console.back().find("kept"));

  const std::vector<CefDraggableRegion> regions = {CefDraggableRegion(CefRect(0, 0, 100, 30), true),
                                                   CefDraggableRegion(CefRect(80, 0, 20, 30), false)};
  ASSERT_TRUE(api::SetDraggableRegions(id, regions));
  EXPECT_EQ(regions, client->regions);

  api::ExternalDrag drag;
  drag.link_url = "http://dragged/";
  drag.allowed_operations = static_cast<cef_drag_operations_mask_t>(DRAG_OPERATION_COPY | DRAG_OPERATION_LINK);
  const bool cancels[] = {false, true};
  for (bool cancel : cancels) {
    client->cancel_drag = cancel;
    bool cancelled = !cancel;
    ASSERT_TRUE(api::DragEnter(id, drag, &cancelled));
    EXPECT_EQ(cancel, cancelled);
  }
  EXPECT_EQ("http://dragged/ mask=3", Last(client, "OnDragEnter"));

  cef_plugin_policy_t policy = PLUGIN_POLICY_BLOCK;
  ASSERT_TRUE(api::LoadPlugin(id, "application/pdf", "http://h/doc.pdf", &policy));
  EXPECT_EQ(PLUGIN_POLICY_ALLOW, policy);
  ASSERT_TRUE(api::LoadPlugin(id, "application/x-shockwave-flash", "http://h/a.swf", &policy));
  EXPECT_EQ(PLUGIN_POLICY_DETECT_IMPORTANT, policy);

  ASSERT_TRUE(api::TerminateRenderer(id, TS_PROCESS_CRASHED));
  EXPECT_EQ(std::to_string(TS_PROCESS_CRASHED), Last(client, "OnRenderProcessTerminated"));
}

TEST_F(BrowserPageEventsTest, LocationAndQuotaRequestsGetTheClientsAnswer) {
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  const int id = CreateLoaded(frame, client, "about:blank")->GetIdentifier();
  api::Permission answer = api::Permission::kPending;

  client->location_answer = 1;
  ASSERT_TRUE(api::RequestLocation(id, "http://h/", 1, &answer));
  EXPECT_EQ(api::Permission::kAllowed, answer);
  client->location_answer = -1;  // answered later
  ASSERT_TRUE(api::RequestLocation(id, "http://h/", 2, &answer));
  EXPECT_EQ(api::Permission::kPending, answer);
  client->pending_location->Continue(false);
  EXPECT_EQ(api::Permission::kDenied, api::LocationAnswer(id, 2));
  ASSERT_TRUE(api::RequestLocation(id, "http://h/", 3, &answer));
  ASSERT_TRUE(api::CancelLocationRequest(id, 3));
  EXPECT_EQ("3", Last(client, "OnCancelGeolocationPermission"));
  EXPECT_FALSE(client->pending_location);

  client->allow_quota = true;
  ASSERT_TRUE(api::RequestQuota(id, "http://h/", 1024));
  ASSERT_TRUE(PumpUntil([] { return api::QuotaAnswers().back().answer != api::Permission::kPending; }));
  EXPECT_EQ(api::Permission::kAllowed, api::QuotaAnswers().back().answer);
  for (const Event& event : client->Events()) {
    if (event.name == "OnQuotaRequest") {
      EXPECT_EQ(cef_standin::test::IoThreadId(), event.thread_id);
    }
  }
}

}  // namespace
}  // namespace browser_tests
