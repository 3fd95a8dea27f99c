// An engine that misbehaves: the runtime reaches the test run's engine through
// a relay that forwards everything and, on request, sends a message over the
// size limit, events whose fields have the wrong types, swallows the reply to
// a command, stops reading, or holds back the acknowledgements of the page's
// pictures. Whatever it does costs no crash and no hang:
// the UI thread answers, the page's next load, title and picture still reach
// the client, nothing the engine never did is reported, and the browser and
// the runtime close cleanly. The UI thread never waits for the engine's
// answers either.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "include/cef_browser.h"
#include "include/cef_request_context_handler.h"
#include "libcef/cookies/cookie_file.h"
#include "support/browser_host_frame.h"
#include "support/browser_recording_client.h"
#include "support/browser_test_fixture.h"
#include "support/cookie_folder_handler.h"
#include "support/faulty_engine.h"
#include "support/temp_folder.h"

namespace browser_tests {
namespace {

namespace api = cef_standin::browser_test;

// Short enough for the case that waits a reply out, long enough for a loaded machine's answers.
constexpr unsigned kReplyDeadlineMs = 8000;
// The commands sent while the relay does not read: far more than the runtime lets wait.
constexpr int kFloodScripts = 64;
constexpr size_t kFloodScriptBytes = 1 << 20;
// Once the flood is refused, scripts of halving sizes down to this leave the runtime's writer
// less room than that and a script's message; then pictures of a screencast the engine never
// started (it ignores their acknowledgements) take the rest with their acknowledgements.
constexpr size_t kSmallestFillerScript = 1024;
constexpr int kFillerPictures = 256;
// What the page shows once the fault is over.
constexpr COLORREF kAfterColour = RGB(20, 180, 60);
// The colours a page steps through while the engine hears of no picture that reached the
// runtime: more than it sends unacknowledged. The window must end on the last.
const char* const kStepColours[] = {"rgb(200,0,0)",   "rgb(0,0,200)",   "rgb(200,200,0)",
                                    "rgb(0,200,200)", "rgb(200,0,200)", "rgb(120,40,200)"};
constexpr COLORREF kLastStepColour = RGB(120, 40, 200);
constexpr int kStepCount = sizeof(kStepColours) / sizeof(kStepColours[0]);

// The page steps through the colours on its own, then says so in its title.
std::string StepsScript() {
  std::string colours;
  for (const char* colour : kStepColours)
    colours += std::string(colours.empty() ? "" : ",") + "'" + colour + "'";
  return "(() => { const colours = [" + colours +
         "]; let i = 0;"
         " const step = () => { document.body.style.background = colours[i++];"
         "   if (i < colours.length) setTimeout(step, 100); else document.title = 'stepped'; };"
         " step(); })()";
}

// The page takes step |i|, and names it in its title once it has been painted.
std::string StepScript(int i) {
  return "document.body.style.background = '" + std::string(kStepColours[i]) +
         "'; requestAnimationFrame(() => requestAnimationFrame(() => { document.title = 'step " + std::to_string(i) +
         "'; }));";
}

std::wstring Variable(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD length = GetEnvironmentVariableW(name, value, 1024);
  return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

// The sample service the test run started.
std::string ServiceUrl() {
  const char* url = std::getenv("MORNIX_SERVICE_URL");
  return url && *url ? url : "http://127.0.0.1:8765";
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

enum class Fault { kOversizedMessage, kMessages, kSwallowedReply, kStoppedReading, kHeldAcknowledgements };

struct FaultCase {
  const char* name;
  Fault fault;
  // kMessages: sent as the engine's, in order; {session} and {target} stand for the page's own.
  std::vector<std::string> messages;
  // kSwallowedReply: the command whose reply never comes.
  std::string method;
};

class BrowserEngineFaultsTest : public BrowserTestFixture {
 protected:
  void SetUp() override {
    const std::wstring shared = Variable(L"CEF_STANDIN_SHARED_ENGINE");
    ASSERT_FALSE(shared.empty()) << "the relay needs the test run's engine (CEF_STANDIN_SHARED_ENGINE)";
    std::string error;
    ASSERT_TRUE(engine_.Start(shared, &error)) << error;
    // The runtime reads both as it starts; they are given back when it has ended.
    shared_file_ = shared;
    SetEnvironmentVariableW(L"CEF_STANDIN_SHARED_ENGINE", engine_.endpoint_file().c_str());
    SetEnvironmentVariableW(L"CEF_STANDIN_REPLY_DEADLINE_MS", std::to_wstring(kReplyDeadlineMs).c_str());
    BrowserTestFixture::SetUp();
  }
  void TearDown() override {
    BrowserTestFixture::TearDown();
    if (swallowed_at_shutdown_ > 0) {
      EXPECT_EQ(swallowed_at_shutdown_, engine_.swallowed_replies()) << "the runtime's last request was answered";
    }
    SetEnvironmentVariableW(L"CEF_STANDIN_REPLY_DEADLINE_MS", nullptr);
    if (!shared_file_.empty())
      SetEnvironmentVariableW(L"CEF_STANDIN_SHARED_ENGINE", shared_file_.c_str());
  }

  static std::vector<std::string> All(RecordingClient& client, const std::string& name) {
    std::vector<std::string> details;
    for (const Event& event : client.Events()) {
      if (event.name == name)
        details.push_back(event.detail);
    }
    return details;
  }
  static std::string Last(RecordingClient& client, const std::string& name) {
    const std::vector<std::string> details = All(client, name);
    return details.empty() ? "<none>" : details.back();
  }

  // Waits for |colour| in the middle of the window of |browser|.
  static ::testing::AssertionResult ShowsColour(CefRefPtr<CefBrowser> browser, COLORREF colour, DWORD timeout_ms) {
    HWND window = browser->GetHost()->GetWindowHandle();
    const int pictures_before = api::PicturesReceived();
    return PumpUntil(
        "the page's colour in the window (its pixel; pictures since)",
        [&](Seen& seen) {
          HDC dc = GetDC(window);
          const COLORREF pixel = GetPixel(dc, 200, 150);
          ReleaseDC(window, dc);
          seen(std::to_string(pixel) + "; " + std::to_string(api::PicturesReceived() - pictures_before));
          return pixel == colour;
        },
        timeout_ms);
  }

  // Does what |c| asks of the engine to the page of |browser|.
  void Inflict(const FaultCase& c, CefRefPtr<CefBrowser> browser, RecordingClient& client) {
    const std::string session = engine_.page_session();
    const std::string target = engine_.page_target();
    ASSERT_FALSE(session.empty()) << "the relay saw no page attached";
    switch (c.fault) {
      case Fault::kOversizedMessage:
        ASSERT_TRUE(engine_.InjectOversized(session, target));
        break;
      case Fault::kMessages:
        for (const std::string& message : c.messages)
          ASSERT_TRUE(engine_.Inject(Replace(Replace(message, "{session}", session), "{target}", target)));
        break;
      case Fault::kSwallowedReply:
        engine_.SwallowNextReplyTo(c.method);
        break;
      case Fault::kStoppedReading: {
        engine_.PauseReading();
        // Each script counts its runs where a reload keeps them.
        const std::string script =
            "sessionStorage.runs = (+sessionStorage.runs || 0) + 1; /*" + std::string(kFloodScriptBytes, 'x') + "*/";
        for (int i = 0; i < kFloodScripts; ++i)
          browser->GetMainFrame()->ExecuteJavaScript(script, "", 0);
        // The UI and IO threads answer while the engine reads nothing.
        DrainRuntimeTasks();
        // The page goes on changing meanwhile, and the acknowledgements of its pictures are
        // refused: the engine sends none after the first three until they come.
        for (size_t bytes = kFloodScriptBytes / 2; bytes >= kSmallestFillerScript; bytes /= 2)
          browser->GetMainFrame()->ExecuteJavaScript("/*" + std::string(bytes, 'x') + "*/", "", 0);
        DrainRuntimeTasks();
        const std::string filler = Replace(
            R"({"method":"Page.screencastFrame","sessionId":"{session}","params":{"metadata":{},"sessionId":0}})",
            "{session}", session);
        for (int i = 0; i < kFillerPictures; ++i)
          ASSERT_TRUE(engine_.Inject(filler));
        ASSERT_TRUE(engine_.EvaluateInPage(StepsScript()));
        EXPECT_TRUE(PumpUntil("the page's last step",
                              [&](Seen& seen) { return seen(Last(client, "OnTitleChange")) == "stepped"; }));
        engine_.ResumeReading();
        // The refused acknowledgements are the last the runtime sends of what waited.
        EXPECT_TRUE(PumpUntil(
            "every picture acknowledged to the engine",
            [&](Seen& seen) { return seen(engine_.unacknowledged_pictures()) == 0; },
            kReplyDeadlineMs + kFirstLoadTimeout));
        EXPECT_TRUE(ShowsColour(browser, kLastStepColour, test_support::kWaitTimeout));
        break;
      }
      case Fault::kHeldAcknowledgements: {
        engine_.HoldAcknowledgements();
        const int pictures = engine_.pictures_sent();
        // Each step is painted before the next: the engine drops at least the last one's picture.
        for (int i = 0; i < kStepCount; ++i) {
          browser->GetMainFrame()->ExecuteJavaScript(StepScript(i), "", 0);
          const std::string title = "step " + std::to_string(i);
          ASSERT_TRUE(PumpUntil("the page's step painted",
                                [&](Seen& seen) { return seen(Last(client, "OnTitleChange")) == title; }));
        }
        const int held_pictures = engine_.pictures_sent() - pictures;
        ASSERT_TRUE(engine_.ReleaseAcknowledgements());
        EXPECT_TRUE(ShowsColour(browser, kLastStepColour, test_support::kWaitTimeout))
            << held_pictures << " pictures while the engine heard of none";
        break;
      }
    }
  }

  FaultyEngine engine_;  // outlives the runtime, which ends in TearDown
  // When set, the replies swallowed once the runtime has ended.
  int swallowed_at_shutdown_ = 0;

 private:
  std::wstring shared_file_;
};

TEST_F(BrowserEngineFaultsTest, WhateverTheEngineGetsWrongThePageGoesOnAndTheBrowserCloses) {
  const std::string big = "18446744073709551616";
  const FaultCase kCases[] = {
      {"a message over the size limit (a commit of the main frame)", Fault::kOversizedMessage, {}, ""},
      {"commits of the main frame with numbers for strings, without a frame, with an array",
       Fault::kMessages,
       {R"({"method":"Page.frameNavigated","sessionId":"{session}","params":{"frame":{"id":"{target}","url":42,)"
        R"("loaderId":7,"securityOrigin":null,"mimeType":[]}}})",
        R"({"method":"Page.frameNavigated","sessionId":"{session}","params":{"frame":"{target}"}})",
        R"({"method":"Page.frameNavigated","sessionId":"{session}","params":{}})",
        R"({"method":"Page.frameNavigated","sessionId":"{session}","params":[1,2]})",
        R"({"method":"Page.frameNavigated","sessionId":"{session}","params":{"frame":{"id":{"x":1},)"
        R"("url":"http://forged.invalid/"}}})"},
       ""},
      {"moves within the document with a number or nothing for the address",
       Fault::kMessages,
       {R"({"method":"Page.navigatedWithinDocument","sessionId":"{session}","params":{"frameId":"{target}",)"
        R"("url":7}})",
        R"({"method":"Page.navigatedWithinDocument","sessionId":"{session}","params":{"frameId":"{target}"}})"},
       ""},
      {"target events with numbers, arrays and huge values where strings belong",
       Fault::kMessages,
       {R"({"method":"Target.targetInfoChanged","params":{"targetInfo":{"targetId":"{target}","type":5,"title":[],)"
        R"("url":{},"attached":"yes","openerId":1e308,"browserContextId":)" +
            big + "}}}",
        R"({"method":"Target.targetInfoChanged","params":{"targetInfo":7}})",
        R"({"method":"Target.targetInfoChanged"})",
        R"({"method":"Target.attachedToTarget","params":{"sessionId":5,"targetInfo":{"targetId":"{target}",)"
        R"("type":"page","openerId":"{target}"},"waitingForDebugger":"yes"}})"},
       ""},
      {"dialogs of no known type, with numbers for texts",
       Fault::kMessages,
       {R"({"method":"Page.javascriptDialogOpening","sessionId":"{session}","params":{"url":5,"message":["a"],)"
        R"("type":7,"hasBrowserHandler":"x","defaultPrompt":1e308}})",
        R"({"method":"Page.javascriptDialogOpening","sessionId":"{session}","params":{}})",
        R"({"method":"Page.javascriptDialogOpening","sessionId":"{session}","params":{"type":"sheet",)"
        R"("message":"not a dialog the engine has"}})"},
       ""},
      {"binding calls with the wrong types and contexts beyond any number",
       Fault::kMessages,
       {R"({"method":"Runtime.bindingCalled","sessionId":"{session}","params":{"name":"cefStandinTitle",)"
        R"("payload":42,"executionContextId":"1"}})",
        R"({"method":"Runtime.bindingCalled","sessionId":"{session}","params":{"name":5,"payload":{},)"
        R"("executionContextId":1e300}})",
        R"({"method":"Runtime.bindingCalled","sessionId":"{session}","params":{"name":"cefStandinTitle",)"
        R"("payload":"forged","executionContextId":-9223372036854775809}})",
        R"({"method":"Runtime.bindingCalled","sessionId":"{session}","params":{"name":"cefStandinQuery",)"
        R"("payload":[],"executionContextId":)" +
            big + "}}",
        R"({"method":"Runtime.bindingCalled","sessionId":"{session}"})"},
       ""},
      {"held requests, challenges and responses with numbers for their ids and addresses",
       Fault::kMessages,
       {R"({"method":"Fetch.requestPaused","sessionId":"{session}","params":{"requestId":5,"request":{"url":7,)"
        R"("method":[],"headers":"x"},"frameId":"{target}","resourceType":"Document","networkId":1e300}})",
        R"({"method":"Fetch.requestPaused","sessionId":"{session}","params":{"requestId":"forged-1","request":7,)"
        R"("frameId":"{target}","resourceType":"Document"}})",
        R"({"method":"Fetch.authRequired","sessionId":"{session}","params":{"requestId":5,"request":[],)"
        R"("frameId":"{target}","resourceType":"Document","authChallenge":"x"}})",
        R"({"method":"Network.responseReceived","sessionId":"{session}","params":{"requestId":7,"type":"Document",)"
        R"("response":{"status":"200"}}})",
        R"({"method":"Network.loadingFailed","sessionId":"{session}","params":{"requestId":7,"errorText":5,)"
        R"("canceled":"yes"}})"},
       ""},
      {"downloads, navigations elsewhere, windows and drags with numbers for their texts",
       Fault::kMessages,
       {R"({"method":"Page.downloadWillBegin","sessionId":"{session}","params":{"guid":5,"url":7,)"
        R"("suggestedFilename":[]}})",
        R"({"method":"Page.downloadProgress","sessionId":"{session}","params":{"guid":"forged","totalBytes":1e308,)"
        R"("receivedBytes":-1,"state":7}})",
        R"({"method":"Page.frameRequestedNavigation","sessionId":"{session}","params":{"frameId":"{target}",)"
        R"("url":5,"reason":[]}})",
        R"({"method":"Page.windowOpen","sessionId":"{session}","params":{"url":5,"windowName":[],)"
        R"("windowFeatures":"x","userGesture":"yes"}})",
        R"({"method":"Input.dragIntercepted","sessionId":"{session}","params":{"data":7}})",
        R"({"method":"Input.dragIntercepted","sessionId":"{session}"})"},
       ""},
      {"a window opened by the page, well formed, whose target never comes (the page's scripts go on)",
       Fault::kMessages,
       {R"({"method":"Page.windowOpen","sessionId":"{session}","params":{"url":"http://127.0.0.1:9/forged",)"
        R"("windowName":"forged","windowFeatures":[],"userGesture":true}})"},
       ""},
      {"screencast frames that are no pictures",
       Fault::kMessages,
       {R"({"method":"Page.screencastFrame","sessionId":"{session}","params":{"data":5,"metadata":"x",)"
        R"("sessionId":"s"}})",
        R"({"method":"Page.screencastFrame","sessionId":"{session}","params":{"data":"!!! not base64 !!!",)"
        R"("metadata":{},"sessionId":1e300}})",
        R"({"method":"Page.screencastFrame","sessionId":"{session}","params":{"data":"iVBORw0KGgo=",)"
        R"("metadata":{"deviceWidth":-1e308,"pageScaleFactor":"x"},"sessionId":-1}})",
        R"({"method":"Page.screencastFrame","sessionId":"{session}"})"},
       ""},
      {"messages that are no protocol at all",
       Fault::kMessages,
       {"", "null", "[]", R"("text")", "{{{ not json", R"({"id":"7","result":5})", R"({"id":1e300})",
        R"({"id":-1,"error":"x"})", R"({"id":)" + big + "}", R"({"method":5,"params":"x"})",
        R"({"method":"Page.loadEventFired","sessionId":5})", "\xFF\xFE broken \xC3"},
       ""},
      {"the history a load ends with is never answered", Fault::kSwallowedReply, {}, "Page.getNavigationHistory"},
      {"the text a load ends with is never answered", Fault::kSwallowedReply, {}, "Runtime.evaluate"},
      {"the engine stops reading while the page is sent sixty-four megabytes", Fault::kStoppedReading, {}, ""},
      {"the engine hears of no picture that reached the runtime while the page changes colour",
       Fault::kHeldAcknowledgements,
       {},
       ""},
  };

  const std::string url = ServiceUrl() + "/page?title=faults&text=before";
  for (const FaultCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<HostFrame> frame(new HostFrame);
    CefRefPtr<RecordingClient> client = new RecordingClient;
    client->handle_dialogs = true;  // a dialog the engine never opened shows as a call, not a modal loop
    CefRefPtr<CefBrowser> browser = CreateLoadedBrowser(*frame, client, url);
    ASSERT_TRUE(browser);
    ASSERT_EQ("200", Last(*client, "OnLoadEnd")) << "the service page did not load";
    const int swallowed = engine_.swallowed_replies();

    ASSERT_NO_FATAL_FAILURE(Inflict(c, browser, *client));
    // The UI thread answers (through the IO thread and back).
    DrainRuntimeTasks();

    // The page's next load ends, and its next title and picture arrive.
    const int loads = client->Count("OnLoadEnd");
    browser->Reload();
    EXPECT_TRUE(PumpUntil(
        "the reload's end", [&](Seen& seen) { return seen(client->Count("OnLoadEnd")) == loads + 1; },
        kReplyDeadlineMs + kFirstLoadTimeout));
    browser->GetMainFrame()->ExecuteJavaScript(
        "document.body.style.background = 'rgb(20,180,60)';"
        "document.title = 'after the fault ' + (+sessionStorage.runs || 0);",
        "", 0);
    const std::string prefix = "after the fault ";
    std::string title;
    EXPECT_TRUE(PumpUntil("the title set after the fault", [&](Seen& seen) {
      title = seen(Last(*client, "OnTitleChange"));
      return title.compare(0, prefix.size(), prefix) == 0;
    }));
    const int runs = title.compare(0, prefix.size(), prefix) == 0 ? std::atoi(title.c_str() + prefix.size()) : -1;
    if (c.fault == Fault::kStoppedReading) {
      // Some of the scripts ran in the page; the rest were refused, not left to block.
      EXPECT_GT(runs, 0);
      EXPECT_LT(runs, kFloodScripts);
    } else {
      EXPECT_EQ(0, runs);
    }
    EXPECT_TRUE(ShowsColour(browser, kAfterColour, test_support::kWaitTimeout));

    // Nothing the engine did not do reached the client.
    EXPECT_EQ(swallowed + (c.fault == Fault::kSwallowedReply ? 1 : 0), engine_.swallowed_replies());
    for (const std::string& address : All(*client, "OnAddressChange"))
      EXPECT_EQ(url, address);
    for (const std::string& request : All(*client, "OnBeforeBrowse"))
      EXPECT_EQ(url, request);
    for (const char* callback : {"OnJSDialog", "OnProtocolExecution", "OnBeforeDownload", "GetAuthCredentials",
                                 "OnDragEnter", "OnBeforePopup"})
      EXPECT_EQ(0, client->Count(callback)) << callback;
    EXPECT_EQ(0, client->Count("OnLoadError"));
    EXPECT_EQ(0, client->Count("OnRenderProcessTerminated"));

    // The browser closes as a person closes it.
    browser->GetHost()->CloseBrowser(false);
    EXPECT_TRUE(PumpUntil(
        "OnBeforeClose", [&] { return client->closed(); }, kReplyDeadlineMs + test_support::kWaitTimeout));
    EXPECT_FALSE(frame->alive());
    browser = nullptr;
  }

  // The runtime still ends (in TearDown) when the engine never answers its last request.
  engine_.SwallowNextReplyTo("Target.disposeBrowserContext");
  swallowed_at_shutdown_ = engine_.swallowed_replies() + 1;
}

// The first page of a cookie folder waits for the engine's context to hold those cookies, and the
// UI thread does not: it answers while the engine holds back its answer to the folder's cookies
// (set in a context made at the engine's start, or one made for the folder), and once it comes
// the page's first request carries the folder's cookie.
TEST_F(BrowserEngineFaultsTest, TheUiThreadAnswersWhileTheEngineHoldsBackACookieFoldersContext) {
  server().Route("/page", test_server::Reply::Html("<title>page</title>"));
  cef_standin::net::Cookie kept;
  kept.name = "kept";
  kept.value = "1";
  kept.domain = "127.0.0.1";
  kept.persistent = true;
  kept.expires = 253402300799LL;
  test_support::TempFolder folder;
  ASSERT_TRUE(cef_standin::net::CookieFile(folder.path()).Save({kept}));
  CefRefPtr<CefRequestContext> context =
      CefRequestContext::CreateContext(CefRequestContext::GetGlobalContext(), new CookieFolderHandler(folder.path()));

  engine_.HoldNextReplyTo("Storage.setCookies");
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  ASSERT_TRUE(CefBrowserHost::CreateBrowser(ChildInfo(frame.hwnd()), client.get(), server().Url("/page"),
                                            CefBrowserSettings(), context));
  EXPECT_TRUE(PumpUntil("the browser", [&] { return client->browser() != nullptr; }));
  EXPECT_TRUE(PumpUntil("the engine's answer to the folder's cookies, held", [&] { return engine_.holds_reply(); }));
  // The UI thread answers (through the IO thread and back), and no page was made meanwhile.
  DrainRuntimeTasks();
  EXPECT_TRUE(engine_.page_target().empty()) << "a page was made before its cookies were in the engine";
  EXPECT_TRUE(server().Requests().empty());

  ASSERT_TRUE(engine_.ReleaseHeldReply());
  CefRefPtr<CefBrowser> browser = client->browser();
  ASSERT_TRUE(browser);
  frame.set_browser(browser);
  EXPECT_TRUE(api::WaitForLoads(browser->GetIdentifier(), 1, kFirstLoadTimeout));
  ASSERT_EQ(1u, server().Requests().size());
  EXPECT_EQ("kept=1", server().Requests()[0].Header("Cookie"));
  EXPECT_EQ("200", Last(*client, "OnLoadEnd"));

  browser->GetHost()->CloseBrowser(true);
  EXPECT_TRUE(PumpUntil("OnBeforeClose", [&] { return client->closed(); }));
  browser = nullptr;
}

}  // namespace
}  // namespace browser_tests
