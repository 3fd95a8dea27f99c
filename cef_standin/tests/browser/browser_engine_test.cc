// Real pages in the engine: what their scripts do reaches the handlers, and
// real window messages (keys, characters, mouse, size) reach the page. Each
// page records what it sees into its title, which comes back through
// OnTitleChange.
#include <gtest/gtest.h>
#include <windowsx.h>

#include <memory>

#include "include/cef_browser.h"
#include "support/browser_host_frame.h"
#include "support/browser_recording_client.h"
#include "support/browser_test_fixture.h"
#include "support/own_engine.h"
#include "support/temp_folder.h"

namespace browser_tests {
namespace {

using test_server::Reply;

// Records events into the title; "armed" once its listeners are in place.
const char kRecorderPage[] = R"(<!DOCTYPE html><title>loading</title>
<body style="margin:0"><div style="width:100vw;height:100vh"></div>
<script>
const log = [];
const put = (s) => { log.push(s); document.title = log.join(' '); };
addEventListener('keydown', (e) => put('down:' + e.key));
addEventListener('keypress', (e) => put('char:' + e.key));
addEventListener('mousedown', (e) => put('press:' + e.button + '@' + e.clientX + ',' + e.clientY));
addEventListener('click', () => put('click'));
addEventListener('wheel', (e) => put('wheel:' + (e.deltaY > 0 ? 'down' : 'up')));
addEventListener('resize', () => { document.title = 'size:' + innerWidth + 'x' + innerHeight; });
document.title = 'armed';
</script>)";

// Tests here route a page on the fixture's server, show it with Open and wait for a title that
// proves the page ready. They then act on BrowserWindow() with window messages, or only watch, and
// check the events that client_ recorded and the requests that server() received. One frame and
// one client serve a whole test. gtest builds a new fixture object for each test, so no title,
// event or window carries over from one to the next.
class BrowserEngineTest : public BrowserTestFixture {
 protected:
  // The order matters: the frame closes the browser while this fixture still holds the client that
  // hears about it, then the client is let go, and the base's own cleanup runs last.
  void TearDown() override {
    frame_.reset();  // closes the browser with its frame
    client_ = nullptr;
    BrowserTestFixture::TearDown();
  }

  // A browser of |width| x |height| in a frame of its own, showing |path|.
  CefRefPtr<CefBrowser> Open(const std::string& path, int width = 400, int height = 300) {
    // A true result only means that creation was accepted. The browser itself reaches the client
    // later, while messages are pumped, so the wait below must come before the first use of
    // client_->browser(). Both checks are EXPECTs: a failure is recorded, but Open goes on and may
    // return null.
    EXPECT_TRUE(CefBrowserHost::CreateBrowser(ChildInfo(frame_->hwnd(), width, height), client_.get(),
                                              server().Url(path), CefBrowserSettings(), nullptr));
    EXPECT_TRUE(
        PumpUntil("client_->browser() != nullptr", [this](Seen& seen) { return seen(client_->browser()) != nullptr; }));
    frame_->set_browser(client_->browser());
    return client_->browser();
  }

  // The newest title the handler heard.
  std::string Title() {
    // A later title overwrites an earlier one in the walk, so the last one recorded wins. Before
    // the first OnTitleChange the result is empty, which equals none of the titles the tests wait
    // for.
    std::string title;
    for (const Event& event : client_->Events()) {
      if (event.name == "OnTitleChange")
        title = event.detail;
    }
    return title;
  }

  // Compares only the newest title at each look, so a title that is soon replaced can be missed:
  // wait for the last one a page will set. The failure is recorded here with PumpUntil's own
  // message, and the returned bool lets a caller stop with ASSERT_TRUE when the rest of the test
  // makes no sense without that title.
  bool WaitForTitle(const std::string& title) {
    const testing::AssertionResult shown = PumpUntil(
        "the title " + title, [&](Seen& seen) { return seen(Title()) == title; }, 15000);
    EXPECT_TRUE(shown);
    return static_cast<bool>(shown);
  }

  // Needs a browser, so call it only after Open has succeeded; client_->browser() is used here
  // without a null check.
  HWND BrowserWindow() { return client_->browser()->GetHost()->GetWindowHandle(); }

  // Both members are made when gtest constructs the fixture object, which is before SetUp runs.
  std::unique_ptr<HostFrame> frame_{new HostFrame};
  CefRefPtr<RecordingClient> client_ = new RecordingClient;
};

TEST_F(BrowserEngineTest, TitlesSetByScriptsReachTheHandler) {
  // The page names itself in three ways: by its markup, by a script that runs during parsing, and
  // by a timer 50 ms later.
  server().Route("/titles", Reply::Html("<title>first</title><script>document.title = 'set at load';"
                                        "setTimeout(() => { document.title = 'set later'; }, 50);</script>"));
  Open("/titles");
  // Waiting for the last of the three titles means the two before it are already recorded, so the
  // list gathered below is complete.
  WaitForTitle("set later");
  std::vector<std::string> titles;
  for (const Event& event : client_->Events()) {
    if (event.name == "OnTitleChange")
      titles.push_back(event.detail);
  }
  // Each change once, in order: no echo of a title the handler already has.
  EXPECT_EQ((std::vector<std::string>{"first", "set at load", "set later"}), titles);
}

// Each round sends the three messages of one key press. The page listens for keydown and keypress
// but not for keyup, so a key that gets through adds two words to the title, and the one the
// handler takes must add none.
TEST_F(BrowserEngineTest, KeysReachThePageUnlessTheHandlerTakesThem) {
  server().Route("/recorder", Reply::Html(kRecorderPage));
  Open("/recorder");
  ASSERT_TRUE(WaitForTitle("armed"));
  const struct {
    bool consumed_by_handler;
    UINT vk;
    wchar_t character;
  } presses[] = {{false, 'A', L'a'}, {true, 'B', L'b'}, {false, 'C', L'c'}};
  for (const auto& press : presses) {
    client_->consume_pre_key = press.consumed_by_handler;
    // SendMessageW returns only when the window has handled the message. With posted messages,
    // consume_pre_key could already hold a later round's value when an earlier key is handled.
    SendMessageW(BrowserWindow(), WM_KEYDOWN, press.vk, 1);
    SendMessageW(BrowserWindow(), WM_CHAR, press.character, 1);
    // The low word is a repeat count of 1; bits 30 and 31 say that the key was down and is now
    // being released, as Windows sets them for a key going up.
    SendMessageW(BrowserWindow(), WM_KEYUP, press.vk, 0xC0000001);
  }
  client_->consume_pre_key = false;
  // The page appends to its log, so the whole history is compared. Had B come through, "down:b" or
  // "char:b" would stand between a and c, and the title could never equal this one.
  WaitForTitle("down:a char:a down:c char:c");
}

TEST_F(BrowserEngineTest, MouseButtonsAndTheWheelReachThePageWhereTheyHappen) {
  server().Route("/recorder", Reply::Html(kRecorderPage));
  Open("/recorder");
  ASSERT_TRUE(WaitForTitle("armed"));
  SendMessageW(BrowserWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(30, 40));
  // Button messages carry client coordinates. The page has no margin, so 30,40 in the window is
  // also clientX and clientY in the page, and the left button is the page's button 0.
  SendMessageW(BrowserWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 40));
  // The release at the same point completes the pair from which the page gets its click event.
  SendMessageW(BrowserWindow(), WM_LBUTTONUP, 0, MAKELPARAM(30, 40));
  POINT screen = {60, 70};
  // Unlike the button messages, WM_MOUSEWHEEL carries screen coordinates, so the point has to be
  // converted first.
  ClientToScreen(BrowserWindow(), &screen);
  // The high word is the signed turn. -120 as a WORD is 0xFF88, and a negative turn is towards the
  // user, which a page sees as a positive deltaY and this one records as "wheel:down".
  SendMessageW(BrowserWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
               MAKELPARAM(screen.x, screen.y));
  WaitForTitle("press:0@30,40 click wheel:down");
}

TEST_F(BrowserEngineTest, ThePageFollowsAStormOfResizes) {
  server().Route("/recorder", Reply::Html(kRecorderPage));
  Open("/recorder");
  ASSERT_TRUE(WaitForTitle("armed"));
  // As a person dragging the frame's edge: many sizes in a row, the page ends at the last.
  for (int step = 0; step < 200; ++step)
    SetWindowPos(BrowserWindow(), nullptr, 0, 0, 200 + step * 3, 150 + step, SWP_NOZORDER | SWP_NOMOVE);
  // The loop stops at 797x349 (200 + 199 * 3 by 150 + 199). Its widths rise in threes from 200,
  // through 320 and 323, so 321 is never among them and the awaited title can come only from this
  // last call. The page's resize listener replaces the title instead of adding to it, so earlier
  // sizes leave no trace.
  SetWindowPos(BrowserWindow(), nullptr, 0, 0, 321, 234, SWP_NOZORDER | SWP_NOMOVE);
  WaitForTitle("size:321x234");
}

TEST_F(BrowserEngineTest, AFormTypedIntoIsSubmittedThroughTheRuntime) {
  // The title becomes 'armed' in the field's own onfocus. Waiting for it therefore proves that the
  // field has the focus; characters sent sooner could miss it.
  server().Route("/form", Reply::Html("<title>form</title><form method=post action=/submit>"
                                      "<input name=q autofocus onfocus=\"document.title='armed'\"></form>"));
  server().Route("/submit", Reply::Html("<title>sent</title>"));
  Open("/form");
  ASSERT_TRUE(WaitForTitle("armed"));
  // Text enters the field through WM_CHAR alone, so no key messages are needed for the letters and
  // the space.
  for (wchar_t c : std::wstring(L"a b")) {
    SendMessageW(BrowserWindow(), WM_CHAR, c, 1);
  }
  // Enter is sent as a full press, key and character. A form with a single text field and no
  // submit button is submitted by Enter in that field.
  SendMessageW(BrowserWindow(), WM_KEYDOWN, VK_RETURN, 1);
  SendMessageW(BrowserWindow(), WM_CHAR, L'\r', 1);
  SendMessageW(BrowserWindow(), WM_KEYUP, VK_RETURN, 0xC0000001);
  // This is the title of the answer to /submit, so once it shows, the server has already received
  // the request looked for below.
  ASSERT_TRUE(WaitForTitle("sent"));
  // Without this flag the test would pass when no POST came at all, because the check of the body
  // inside the loop would never run.
  bool posted = false;
  for (const auto& request : server().Requests()) {
    if (request.method == "POST" && request.path == "/submit") {
      posted = true;
      // Form encoding writes a space as '+', so the typed "a b" arrives as "a+b".
      EXPECT_EQ("q=a+b", request.body);
    }
  }
  EXPECT_TRUE(posted);
  // Keeps the last address reported, which has to be that of the form's target and no longer that
  // of the form.
  std::string address;
  for (const Event& event : client_->Events()) {
    if (event.name == "OnAddressChange")
      address = event.detail;
  }
  EXPECT_EQ(server().Url("/submit"), address);
}

TEST_F(BrowserEngineTest, AClickedLinkOfAnotherSchemeGoesToProtocolExecutionAsThePageGaveIt) {
  // The link is a block as tall as the view, so the click at 20,20 is sure to hit it. The script
  // stands after the link, so 'armed' also means that the link is already in the page.
  server().Route("/links", Reply::Html("<title>links</title><a href='tencent://message/?uin=1&Site=Mornix'"
                                       " style='display:block;height:100vh'>talk</a>"
                                       "<script>document.title='armed'</script>"));
  Open("/links");
  ASSERT_TRUE(WaitForTitle("armed"));
  SendMessageW(BrowserWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  SendMessageW(BrowserWindow(), WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  ASSERT_TRUE(PumpUntil(
      "OnProtocolExecution calls == 1", [this](Seen& seen) { return seen(client_->Count("OnProtocolExecution")) == 1; },
      15000));
  // The wait above guarantees exactly one such event, so the comparison runs once. The text must
  // match the href letter for letter, its '?' and '&' included.
  for (const Event& event : client_->Events()) {
    if (event.name == "OnProtocolExecution") {
      EXPECT_EQ("tencent://message/?uin=1&Site=Mornix", event.detail);
    }
  }
}

TEST_F(BrowserEngineTest, ATenMegabytePageLoadsPaintsAndCloses) {
  // The bulk goes into a hidden block, so it has to be fetched and parsed but covers nothing: what
  // can be seen is the body's background colour.
  std::string big =
      "<!DOCTYPE html><title>big</title><body style='margin:0;background:rgb(16,160,48)'>"
      "<div style='display:none'>";
  // Each pass adds 83 bytes, so about 126,000 paragraphs are needed to reach 10,485,760 bytes.
  while (big.size() < 10 * 1024 * 1024)
    big += "<p>0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789</p>\n";
  // The script comes after all the paragraphs, so its title shows only once the parser has worked
  // through them.
  big += "</div><script>document.title = 'parsed'</script>";
  server().Route("/big", Reply::Html(big));
  Open("/big");
  // Generous deadlines: fetching, handing over and parsing ten megabytes takes seconds here.
  ASSERT_TRUE(PumpUntil(
      "the title 'parsed'", [this](Seen& seen) { return seen(Title()) == "parsed"; }, 60000));
  // The page's own colour reaches the window (not the browser's background, which is white).
  EXPECT_TRUE(PumpUntil(
      "the engine's processes to end",
      [this] {
        // Reads the middle of the default 400 x 300 window. Each look takes and releases its own
        // DC, so a long wait does not pile them up. When GetPixel fails it returns CLR_INVALID,
        // which equals no RGB value, and the wait simply goes on.
        HDC window_dc = GetDC(BrowserWindow());
        const COLORREF pixel = GetPixel(window_dc, 200, 150);
        ReleaseDC(BrowserWindow(), window_dc);
        return pixel == RGB(16, 160, 48);
      },
      30000));
  // Counted at the server, so a second fetch of the page, whoever made it, would show here as 2.
  int fetched = 0;
  for (const auto& request : server().Requests())
    fetched += request.path == "/big" ? 1 : 0;
  EXPECT_EQ(1, fetched) << "the page is fetched once, by the runtime";
  // Closes the frame here and not in TearDown, so that the test can still see what the client
  // hears. The message is posted and gets handled in the pump below.
  PostMessageW(frame_->hwnd(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil(
      "the frame to go", [this] { return !frame_->alive(); }, 15000));
  // OnBeforeClose is posted once the browser's window is destroyed with its frame.
  EXPECT_TRUE(
      PumpUntil("OnBeforeClose once", [this](Seen& seen) { return seen(client_->Count("OnBeforeClose")) == 1; }));
}

}  // namespace
}  // namespace browser_tests

namespace browser_tests {
namespace {

// Uses no fixture, because CefInitialize itself is under test. The first expected message stops
// after 127, the usual status for a command that was not found, and leaves open what follows; the
// second includes the closing bracket, so the status must be exactly 1, which /bin/false returns.
TEST(EngineStartTest, AnEngineThatCannotStartFailsInitializeClearlyAndLeavesNothing) {
  const struct {
    const wchar_t* engine;
    const char* message;
  } cases[] = {
      {L"/nonexistent/chromium", "the browser engine /nonexistent/chromium ended at start (exit status 127"},
      {L"/bin/false", "the browser engine /bin/false ended at start (exit status 1)"},
  };
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring log = std::wstring(temp) + L"engine_start_test.log";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Lives for one pass of the loop, so each case has its own engine path in place before
    // CefInitialize is called.
    OwnEngine own(c.engine);
    // Removes what the previous case or an earlier run wrote, so a message found below can only
    // come from this start.
    DeleteFileW(log.c_str());
    CefSettings settings;
    settings.no_sandbox = true;
    CefString(&settings.log_file) = log;
    EXPECT_FALSE(CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, nullptr, nullptr));
    EXPECT_NE(std::string::npos, test_support::TempFolder::ReadFile(log).find(c.message))
        << test_support::TempFolder::ReadFile(log);
    EXPECT_TRUE(PumpUntil("the engine's folders to go", [](Seen& seen) { return seen(EngineFolders()).empty(); }));
  }
  DeleteFileW(log.c_str());
}

class OwnEngineTest : public BrowserTestFixture {
 protected:
  // As a member it is constructed before SetUp runs and destroyed after TearDown, so the chosen
  // engine is in force for the whole test.
  OwnEngine own_{L"/usr/bin/chromium"};
};

// Kills this process's only engine with kill -9, as a person or the system would (Wine starts
// Linux programs by their path). False when there is no single engine to kill.
::testing::AssertionResult KillTheEngine() {
  const std::vector<std::wstring> folders = EngineFolders();
  if (folders.size() != 1)
    return ::testing::AssertionFailure() << folders.size() << " engine folders";
  std::string pid;
  // The file may not be there yet when the folder already is, so it is read until it has content.
  // The condition stores what it reads in pid, and the last read is the value used.
  if (!PumpUntil("the engine's process id file",
                 [&] { return !(pid = test_support::TempFolder::ReadFile(folders[0] + L"\\engine.pid")).empty(); }))
    return ::testing::AssertionFailure() << "the engine named no process id";
  // Cuts the line end: "123\n" becomes "123", which keeps the command line in one piece.
  pid.erase(pid.find_last_not_of("\r\n") + 1);
  std::wstring command = L"/bin/kill -9 " + std::wstring(pid.begin(), pid.end());
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  // CreateProcessW may write into the command line it is given, so it gets the string's own buffer
  // and not a literal.
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return ::testing::AssertionFailure() << "kill could not start";
  // Closing the handles does not stop the kill command, and nobody waits for it. Success therefore
  // means only that the command was started; callers have to wait for OnRenderProcessTerminated.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ::testing::AssertionSuccess();
}

TEST_F(OwnEngineTest, AKilledEngineEndsEveryPageAndTheirFramesStillClose) {
  server().Route("/page", Reply::Html("<title>page</title>"));
  std::vector<std::unique_ptr<HostFrame> > frames;
  std::vector<CefRefPtr<RecordingClient> > clients;
  for (int i = 0; i < 2; ++i) {
    frames.emplace_back(new HostFrame);
    clients.push_back(new RecordingClient);
    ASSERT_TRUE(CefBrowserHost::CreateBrowser(ChildInfo(frames.back()->hwnd()), clients.back().get(),
                                              server().Url("/page"), CefBrowserSettings(), nullptr));
  }
  // One sum over both clients: a report to each makes 2.
  auto terminated = [&clients] {
    int count = 0;
    for (const auto& client : clients) {
      for (const Event& event : client->Events())
        count += event.name == "OnRenderProcessTerminated" ? 1 : 0;
    }
    return count;
  };
  // Both browsers must exist before the engine is killed, or one of them could miss its end.
  ASSERT_TRUE(PumpUntil("both browsers", [&] { return clients[0]->browser() && clients[1]->browser(); }));
  ASSERT_TRUE(KillTheEngine());

  EXPECT_TRUE(PumpUntil(
      "terminated() == 2", [&](Seen& seen) { return seen(terminated()) == 2; }, 15000));
  for (size_t i = 0; i < frames.size(); ++i) {
    // Comes before the WM_CLOSE is handled, since that message is posted and waits for the pump
    // below.
    frames[i]->set_browser(clients[i]->browser());
    PostMessageW(frames[i]->hwnd(), WM_CLOSE, 0, 0);
  }
  EXPECT_TRUE(PumpUntil("both frames to go", [&] { return !frames[0]->alive() && !frames[1]->alive(); }));
  // Counted again after the frames have gone, because closing them must not add another report.
  EXPECT_EQ(2, terminated());  // once each
  frames.clear();
  clients.clear();
}

TEST_F(OwnEngineTest, AKilledEngineStartsAgainForTheReloadAndTheNextBrowser) {
  server().Route("/page", Reply::Html("<title>page</title>"));
  auto fetched = [this] {
    int count = 0;
    for (const auto& request : server().Requests())
      count += request.path == "/page" ? 1 : 0;
    return count;
  };
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  ASSERT_TRUE(CefBrowserHost::CreateBrowser(ChildInfo(frame.hwnd()), client.get(), server().Url("/page"),
                                            CefBrowserSettings(), nullptr));
  // The first load must be over before the kill; only then does a count of 2 further down stand
  // for the reload.
  ASSERT_TRUE(PumpUntil("the first load's end",
                        [&](test_support::Seen& seen) { return seen(client->Count("OnLoadEnd")) == 1; }));
  CefRefPtr<CefBrowser> browser = client->browser();
  frame.set_browser(browser);
  ASSERT_TRUE(KillTheEngine());
  // Reload is asked for only once the end has been reported, so it cannot go to an engine that is
  // still dying.
  ASSERT_TRUE(PumpUntil(
      "the page's process reported ended",
      [&](test_support::Seen& seen) { return seen(client->Count("OnRenderProcessTerminated")) == 1; }, 15000));

  // F5: the page loads again, in a new engine.
  browser->Reload();
  EXPECT_TRUE(PumpUntil(
      "the reload's end in a new engine",
      [&](test_support::Seen& seen) { return seen(client->Count("OnLoadEnd")) == 2; }, 40000))
      << "loads ended: " << client->Count("OnLoadEnd") << ", requests: " << fetched();
  // One fetch for the first load and one for the reload. This has to be checked before the second
  // browser is made, because that one fetches /page too.
  EXPECT_EQ(2, fetched());
  // A browser made now has its page in the new engine too.
  HostFrame second_frame;
  CefRefPtr<RecordingClient> second = new RecordingClient;
  ASSERT_TRUE(CefBrowserHost::CreateBrowser(ChildInfo(second_frame.hwnd()), second.get(), server().Url("/page"),
                                            CefBrowserSettings(), nullptr));
  EXPECT_TRUE(PumpUntil(
      "the second browser's first load",
      [&](test_support::Seen& seen) { return seen(second->Count("OnLoadEnd")) == 1; }, 20000));
  second_frame.set_browser(second->browser());
  // Still the single report from the kill: the new engine has not ended under either browser.
  EXPECT_EQ(1, client->Count("OnRenderProcessTerminated"));
  EXPECT_EQ(0, second->Count("OnRenderProcessTerminated"));
  // The dead engine's folder is gone; only the new one's is left.
  EXPECT_TRUE(PumpUntil(
      "one engine folder", [](test_support::Seen& seen) { return seen(EngineFolders().size()) == 1; }, 15000))
      << EngineFolders().size();

  // Drops the test's own reference, so it does not keep the browser while its frame closes.
  browser = nullptr;
  PostMessageW(frame.hwnd(), WM_CLOSE, 0, 0);
  PostMessageW(second_frame.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil("both frames to go", [&] { return !frame.alive() && !second_frame.alive(); }));
}

}  // namespace
}  // namespace browser_tests
