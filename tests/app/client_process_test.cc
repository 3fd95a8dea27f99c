// The shipped program as a process, driven as a person drives it: find its windows, send them
// messages, read titles and rectangles.
#include <gtest/gtest.h>

#include <string>

#include <shlobj.h>

#include <atomic>
#include <initializer_list>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "tests/support/linux_processes.h"
#include "tests/support/page_paint.h"
#include "tests/support/service_log.h"
#include "tests/support/test_support.h"
#include "tests/support/window_lookup.h"

namespace {

namespace page = cef_standin::browser_test;
using test_support::ChildProcess;

// Ends with the test, restoring the test run's shared engine: what starts meanwhile starts an
// engine of its own. A program that is killed runs with one: Wine's server may keep a killed
// process's socket open, and a connection to the shared engine that never ends holds up every
// other program's new pages (the engine waits for each connected client to let them run).
class WithoutSharedEngine {
 public:
  WithoutSharedEngine() {
    wchar_t shared[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"CEF_STANDIN_SHARED_ENGINE", shared, MAX_PATH);
    shared_ = std::wstring(shared, length < MAX_PATH ? length : 0);
    SetEnvironmentVariableW(L"CEF_STANDIN_SHARED_ENGINE", nullptr);
  }
  ~WithoutSharedEngine() {
    SetEnvironmentVariableW(L"CEF_STANDIN_SHARED_ENGINE", shared_.empty() ? nullptr : shared_.c_str());
  }

 private:
  std::wstring shared_;
};

class ClientProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = test_support::MakeTempFolder(L"client"); }
  void TearDown() override { test_support::RemoveTree(folder_); }

  // Starts `program` (the tests' client.exe unless said) in the test's working folder and waits
  // for its frame and browser window.
  void Start(ChildProcess& client,
             const std::wstring& arguments = L"",
             int show_command = -1,
             const std::wstring& program = test_support::ExecutableFolder() + L"client.exe") {
    ASSERT_TRUE(client.Start(program, arguments, {}, folder_, show_command));
    frame_ = client.WaitForWindow(test_support::kFrameClass);
    ASSERT_TRUE(frame_);
    ASSERT_TRUE(test_support::PumpUntil("the browser window inside the frame",
                                        [&](test_support::Seen& seen) { return seen(BrowserWindow()) != nullptr; }));
  }

  HWND BrowserWindow() const { return FindWindowExW(frame_, nullptr, page::kBrowserWindowClass, nullptr); }

  ::testing::AssertionResult WaitForTitle(const std::wstring& title) {
    return test_support::PumpUntil(
        "the frame's title", [&](test_support::Seen& seen) { return seen(test_support::WindowText(frame_)) == title; });
  }

  // Logs in at the login page as a person does: a click into each field of the form, the text
  // typed, a click on the button (the positions are the sample service's fixed login layout).
  void LogInAsAPerson() {
    ASSERT_TRUE(WaitForTitle(L"登录 - Mornix"));
    const HWND page = BrowserWindow();
    ASSERT_TRUE(test_support::PumpUntil("the login page painted", [page] { return test_support::PagePainted(page); }))
        << "a person clicks what is shown";
    auto type = [page](const std::wstring& text) {
      for (wchar_t c : text)
        PostMessageW(page, WM_CHAR, c, 1);
    };
    Click(200, 162);
    type(L"小明");
    Click(200, 238);
    type(L"demo");
    Click(200, 292);
    ASSERT_TRUE(WaitForTitle(L"订单 - Mornix"));
  }

  // A click of the left button at (x, y) of the browser window.
  void Click(int x, int y) const {
    const HWND page = BrowserWindow();
    PostMessageW(page, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    PostMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }

  // Closes the frame as its close box does and expects a clean end with no window left.
  void CloseAndExpectCleanExit(ChildProcess& client) {
    PostMessageW(frame_, WM_CLOSE, 0, 0);
    DWORD exit_code = 99;
    ASSERT_TRUE(client.WaitForExit(20000, &exit_code));
    EXPECT_EQ(exit_code, 0u);
    EXPECT_TRUE(test_support::TopLevelWindowsOf(client.id()).empty());
  }

  std::wstring folder_;
  HWND frame_ = nullptr;
};

// The program a person runs (client.exe beside the shipped runtime, one folder up from the tests)
// has no page-command channel: a command another process sends to its browser window goes
// unanswered. The same program beside the test build of the runtime answers it.
TEST_F(ClientProcessTest, TheShippedProgramAnswersNoPageCommand) {
  for (const bool shipped : {true, false}) {
    SCOPED_TRACE(shipped ? "shipped" : "test build");
    ChildProcess client;
    Start(client, L"", -1, test_support::ExecutableFolder() + (shipped ? L"..\\client.exe" : L"client.exe"));
    std::string reply;
    EXPECT_EQ(!shipped, page::SendPageCommand(BrowserWindow(), "state", &reply));
    EXPECT_EQ(shipped, reply.empty()) << reply;
    CloseAndExpectCleanExit(client);
  }
}

TEST_F(ClientProcessTest, OpensTheLoginPageInAMaximisedFrameAndEndsWithZero) {
  ChildProcess client;
  Start(client, L"--url=http://elsewhere.example/ --locale=en-US arbitrary words");  // No switch of ours.
  EXPECT_TRUE(IsZoomed(frame_));
  EXPECT_TRUE(GetMenu(frame_));  // Its items are read in-process: Wine keeps menus per process.

  // Once laid out, the browser window covers the whole client area.
  EXPECT_TRUE(test_support::PumpUntil("the browser to fill the frame's client area", [&] {
    RECT client_rect = {}, browser_rect = {};
    GetClientRect(frame_, &client_rect);
    GetWindowRect(BrowserWindow(), &browser_rect);
    MapWindowPoints(nullptr, frame_, reinterpret_cast<POINT*>(&browser_rect), 2);
    return EqualRect(&client_rect, &browser_rect) != FALSE;
  }));

  EXPECT_TRUE(WaitForTitle(L"登录 - Mornix")) << "the caption follows the login page's title";

  // Restored, the frame has the system's default size.
  SendMessageW(frame_, WM_SYSCOMMAND, SC_RESTORE, 0);
  RECT restored = {};
  GetWindowRect(frame_, &restored);
  const SIZE expected = test_support::SystemDefaultWindowSize();
  EXPECT_EQ(restored.right - restored.left, expected.cx);
  EXPECT_EQ(restored.bottom - restored.top, expected.cy);

  CloseAndExpectCleanExit(client);
}

// A person clicks into the login form's fields, types, and clicks the button (positions from the
// sample service's fixed login layout); the service takes the password and the orders follow.
TEST_F(ClientProcessTest, APersonLogsInByClickingAndTyping) {
  ChildProcess client;
  Start(client);
  const int before = test_support::LastServiceSeq();
  LogInAsAPerson();
  std::vector<test_support::ServiceLogEntry> posts;
  for (const auto& entry : test_support::ServiceRequestsAfter(before, "/account/Login")) {
    if (entry.method == "POST")
      posts.push_back(entry);
  }
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].status, 302) << "the service took the typed password";
  EXPECT_EQ(test_support::ServiceRequestsAfter(posts[0].seq, "/orders").size(), 1u);
  CloseAndExpectCleanExit(client);
}

TEST_F(ClientProcessTest, AShortcutAskingForMinimisedStillGetsAMaximisedFrame) {
  ChildProcess client;
  Start(client, L"", SW_SHOWMINNOACTIVE);
  EXPECT_TRUE(IsZoomed(frame_));
  EXPECT_FALSE(IsIconic(frame_));
  CloseAndExpectCleanExit(client);
}

TEST_F(ClientProcessTest, ASessionCookieIsSentAgainAfterARestartOrAKill) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "closed");
    // Each round starts with a cookie store of its own, at the login page.
    test_support::RemoveTree(folder_);
    folder_ = test_support::MakeTempFolder(L"client");
    {
      ChildProcess client;
      {
        std::optional<WithoutSharedEngine> own_engine;
        if (killed)
          own_engine.emplace();
        Start(client);
      }
      LogInAsAPerson();
      if (killed) {
        ASSERT_TRUE(client.Kill());
        DWORD exit_code = 0;
        ASSERT_TRUE(client.WaitForExit(20000, &exit_code));
      } else {
        CloseAndExpectCleanExit(client);
      }
    }
    // The cookie store lives under "cookie" in the working folder.
    EXPECT_NE(GetFileAttributesW((folder_ + L"\\cookie").c_str()), INVALID_FILE_ATTRIBUTES);
    {
      ChildProcess client;
      Start(client);
      EXPECT_TRUE(WaitForTitle(L"订单 - Mornix")) << "still logged in: the login page sends us to the orders";
      CloseAndExpectCleanExit(client);
    }
  }
}

TEST_F(ClientProcessTest, F5AndTheRefreshCommandReloadWithoutCache) {
  ChildProcess client;
  Start(client);
  ASSERT_TRUE(WaitForTitle(L"登录 - Mornix"));
  const struct {
    const char* how;
    void (*press)(HWND frame, HWND browser);
  } ways[] = {
      {"F5 in the page",
       [](HWND, HWND browser) {
         PostMessageW(browser, WM_KEYDOWN, VK_F5, 1);
         PostMessageW(browser, WM_KEYUP, VK_F5, 0xC0000001);
       }},
      {"menu command 32774", [](HWND frame, HWND) { PostMessageW(frame, WM_COMMAND, 32774, 0); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    const int before = test_support::LastServiceSeq();
    way.press(frame_, BrowserWindow());
    std::vector<test_support::ServiceLogEntry> reloads;
    EXPECT_TRUE(test_support::PumpUntil("the login page asked for again", [&] {
      return !(reloads = test_support::ServiceRequestsAfter(before, "/account/Login")).empty();
    }));
    ASSERT_EQ(reloads.size(), 1u);
    EXPECT_EQ(reloads[0].Header("cache-control"), "no-cache");
    EXPECT_EQ(reloads[0].Header("pragma"), "no-cache");
  }
  CloseAndExpectCleanExit(client);
}

TEST_F(ClientProcessTest, F11OpensASecondFrameWithoutMenu) {
  ChildProcess client;
  Start(client);
  PostMessageW(BrowserWindow(), WM_KEYDOWN, VK_F11, 1);
  HWND tools = nullptr;
  ASSERT_TRUE(test_support::PumpUntil("the developer tools' frame", [&] {
    return (tools = test_support::OtherVisibleFrame(frame_, client.id())) != nullptr;
  }));
  EXPECT_FALSE(GetMenu(tools));
  EXPECT_TRUE(GetMenu(frame_));
  PostMessageW(tools, WM_CLOSE, 0, 0);
  CloseAndExpectCleanExit(client);
}

// However frames came and went, the program ends once the person has closed every frame they
// can see: tools asked for twice, a popup the page could not make, a frame closed before its
// browser came.
TEST_F(ClientProcessTest, ClosingEveryVisibleFrameEndsTheProgram) {
  const struct {
    const char* what;
    const wchar_t* creation_delay_ms;  // Holds every browser back, so the person acts first.
    void (*act)(ChildProcess& client, HWND frame, HWND browser);
  } cases[] = {
      {"F11 twice", L"",
       [](ChildProcess& client, HWND frame, HWND browser) {
         PostMessageW(browser, WM_KEYDOWN, VK_F11, 1);
         PostMessageW(browser, WM_KEYDOWN, VK_F11, 1);
         EXPECT_TRUE(test_support::PumpUntil("a second frame of the program", [&](test_support::Seen& seen) {
           return seen(test_support::Frames(client.id()).size()) == 2;
         }));
       }},
      {"a popup the page could not make", L"",
       [](ChildProcess&, HWND, HWND browser) {
         std::string reply;
         EXPECT_TRUE(page::SendPageCommand(browser, "failing-popup " + test_support::ServiceUrl() + "/page", &reply))
             << reply;
       }},
      {"a frame closed before its browser came", L"1500", [](ChildProcess&, HWND, HWND) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChildProcess client;
    std::vector<std::pair<std::wstring, std::wstring>> environment;
    if (*c.creation_delay_ms)
      environment.emplace_back(L"CEF_STANDIN_BROWSER_CREATION_DELAY_MS", c.creation_delay_ms);
    ASSERT_TRUE(client.Start(test_support::ExecutableFolder() + L"client.exe", L"", environment, folder_));
    frame_ = client.WaitForWindow(test_support::kFrameClass);
    ASSERT_TRUE(frame_);
    if (!*c.creation_delay_ms) {
      ASSERT_TRUE(test_support::PumpUntil("the browser window inside the frame",
                                          [&](test_support::Seen& seen) { return seen(BrowserWindow()) != nullptr; }));
    }
    c.act(client, frame_, BrowserWindow());
    for (HWND frame : test_support::VisibleFrames(client.id()))
      PostMessageW(frame, WM_CLOSE, 0, 0);
    DWORD exit_code = 99;
    ASSERT_TRUE(client.WaitForExit(20000, &exit_code));
    EXPECT_EQ(exit_code, 0u);
    EXPECT_TRUE(test_support::TopLevelWindowsOf(client.id()).empty());
  }
}

TEST_F(ClientProcessTest, TheAboutBoxShowsTheProductAndClosesEveryWay) {
  ChildProcess client;
  Start(client);
  const struct {
    const char* how;
    void (*close)(HWND box);
  } ways[] = {
      {"Esc", [](HWND box) { PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"Enter", [](HWND box) { PostMessageW(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_RETURN, 0); }},
      {"button", [](HWND box) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    PostMessageW(frame_, WM_COMMAND, 32775, 0);
    HWND box = test_support::WaitForOwnedDialog(frame_, IDOK, client.id());
    ASSERT_TRUE(box);
    EXPECT_EQ(test_support::WindowText(box), L"关于");
    EXPECT_EQ(test_support::WindowText(GetDlgItem(box, IDOK)), L"确定");
    bool names_product = false;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      names_product |= test_support::WindowText(child) == L"Mornix桌面客户端";
    EXPECT_TRUE(names_product);
    way.close(box);
    EXPECT_TRUE(test_support::PumpUntil("the about box to close", [&] { return !IsWindow(box); }));
  }
  CloseAndExpectCleanExit(client);
}

// A person logged in clicks the order list's report link (订单报表.xlsx, 20,000 bytes): the Save
// As dialog asks where, the file is written there and the shell announces it; a second click
// cancelled in the dialog writes nothing and announces nothing.
TEST_F(ClientProcessTest, ADownloadIsSavedWhereThePersonChoosesThenAnnounced) {
  constexpr int kFileNameBox = 0x47C;
  constexpr POINT kReportLink = {700, 30};  // its centre on the order list
  const std::wstring report_name = L"订单报表.xlsx";
  ChildProcess client;
  Start(client);
  LogInAsAPerson();
  const std::wstring target = folder_ + L"\\report.xlsx";
  Click(kReportLink.x, kReportLink.y);
  HWND save_as = test_support::WaitForOwnedDialog(frame_, kFileNameBox, client.id());
  ASSERT_TRUE(save_as);
  EXPECT_EQ(test_support::WindowText(GetDlgItem(save_as, kFileNameBox)), report_name);
  SendMessageW(GetDlgItem(save_as, kFileNameBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(target.c_str()));
  PostMessageW(save_as, WM_COMMAND, IDOK, 0);
  HWND notice = test_support::WaitForOwnedDialog(frame_, 0xFFFF, client.id());
  ASSERT_TRUE(notice);
  EXPECT_EQ(test_support::WindowText(GetDlgItem(notice, 0xFFFF)), L"下载完成");
  PostMessageW(notice, WM_COMMAND, IDOK, 0);
  const std::string saved = test_support::ReadFileBytes(target);
  EXPECT_EQ(saved.size(), 20000u);
  EXPECT_EQ(
      test_support::Sha256Hex(saved) + "\n",
      test_support::ServiceRequest(L"GET", L"/download-sha256/%E8%AE%A2%E5%8D%95%E6%8A%A5%E8%A1%A8.xlsx?size=20000"));

  // Cancelled: nothing written, no notice. Documents is the test prefix's own folder, never the
  // person's home (scripts/lib/env.sh); whatever it holds stays as it was.
  ASSERT_TRUE(test_support::PumpUntil("the download notice to close", [&] { return !IsWindow(notice); }));
  wchar_t documents[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents);
  const std::vector<std::wstring> documents_before = test_support::FolderListing(documents);
  Click(kReportLink.x, kReportLink.y);
  save_as = test_support::WaitForOwnedDialog(frame_, kFileNameBox, client.id());
  ASSERT_TRUE(save_as);
  PostMessageW(save_as, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(test_support::PumpUntil("the Save As dialog to close", [&] { return !IsWindow(save_as); }));
  std::string state;  // A round trip through the program's UI thread: whatever followed has run.
  ASSERT_TRUE(page::SendPageCommand(BrowserWindow(), "state", &state));
  EXPECT_FALSE(test_support::VisibleWindowOfClass(test_support::kDialogClass, client.id()))
      << "no notice after a cancel";
  EXPECT_EQ(test_support::FolderListing(documents), documents_before) << "Documents is unchanged";
  CloseAndExpectCleanExit(client);
}

// The program ended from outside, as the task manager does: its engine ends with it, whether it
// had shown its page or was still starting, and once at its page it leaves no profile folder.
TEST_F(ClientProcessTest, AKilledProgramTakesItsEngineWithIt) {
  const struct {
    const char* when;
    bool wait_for_page;
  } cases[] = {{"at its page", true}, {"while starting", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    ChildProcess client;
    {
      WithoutSharedEngine own_engine;
      Start(client);
    }
    if (c.wait_for_page) {
      ASSERT_TRUE(WaitForTitle(L"登录 - Mornix"));
      ASSERT_GT(test_support::EngineProcessesOf(client.id()).size(), 1u) << "the launcher and the engine run";
    }
    ASSERT_TRUE(client.Kill());
    EXPECT_TRUE(test_support::PumpUntil(
        "the program's engine processes to end",
        [&](test_support::Seen& seen) { return seen(test_support::EngineProcessesOf(client.id())).empty(); }, 20000))
        << test_support::EngineProcessesOf(client.id()).size() << " left";
    EXPECT_TRUE(test_support::PumpUntil(
        "the program's engine folders to go",
        [&](test_support::Seen& seen) { return seen(test_support::EngineFoldersOf(client.id())) == 0; }, 20000));
  }
}

// A page whose body never ends: F5 still reloads it (the service hears it, without cache), and the
// frame still closes with a clean end, also while the page is still on its way.
TEST_F(ClientProcessTest, APageThatNeverFinishesLoadingStillReloadsAndCloses) {
  for (bool press_f5 : {true, false}) {
    SCOPED_TRACE(press_f5 ? "F5, then close" : "close while loading");
    ChildProcess client;
    Start(client);
    ASSERT_TRUE(WaitForTitle(L"登录 - Mornix"));
    const int before = test_support::LastServiceSeq();
    std::string reply;
    ASSERT_TRUE(page::SendPageCommand(BrowserWindow(), "navigate " + test_support::ServiceUrl() + "/stall", &reply))
        << reply;
    ASSERT_TRUE(test_support::PumpUntil("the service to see /stall asked for",
                                        [&] { return !test_support::ServiceRequestsAfter(before, "/stall").empty(); }));
    if (press_f5) {
      // The engine shows the page as its start arrives (its title included), still loading.
      ASSERT_TRUE(WaitForTitle(L"停滞 - Mornix"));
      PostMessageW(BrowserWindow(), WM_KEYDOWN, VK_F5, 1);
      PostMessageW(BrowserWindow(), WM_KEYUP, VK_F5, 0xC0000001);
      // F5 reloads the page shown, without cache.
      std::vector<test_support::ServiceLogEntry> reloads;
      EXPECT_TRUE(test_support::PumpUntil("the service to see /stall asked for again", [&] {
        return (reloads = test_support::ServiceRequestsAfter(before, "/stall")).size() >= 2;
      }));
      EXPECT_TRUE(reloads.size() >= 2 && reloads[1].Header("cache-control") == "no-cache");
    }
    CloseAndExpectCleanExit(client);
  }
}

// A script setting the title thousands of times: the caption ends at the last, the program
// answers meanwhile, and no stale title arrives after the next page's.
TEST_F(ClientProcessTest, AFloodOfTitleChangesEndsAtTheLastAndLeavesNoBacklog) {
  ChildProcess client;
  Start(client);
  ASSERT_TRUE(WaitForTitle(L"登录 - Mornix"));
  ASSERT_TRUE(
      page::SendPageCommand(BrowserWindow(), "navigate " + test_support::ServiceUrl() + "/titles?count=5000", nullptr));
  DWORD_PTR answer = 0;
  EXPECT_TRUE(SendMessageTimeoutW(frame_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer));
  EXPECT_TRUE(test_support::PumpUntil(
      "the frame's title \"title 5000\"",
      [&](test_support::Seen& seen) { return seen(test_support::WindowText(frame_)) == L"title 5000"; }, 20000))
      << test_support::WindowText(frame_).size();
  ASSERT_TRUE(
      page::SendPageCommand(BrowserWindow(), "navigate " + test_support::ServiceUrl() + "/page?title=after", nullptr));
  ASSERT_TRUE(WaitForTitle(L"after"));
  std::string state;  // A round trip through the program's UI thread: whatever was queued has run.
  ASSERT_TRUE(page::SendPageCommand(BrowserWindow(), "state", &state));
  EXPECT_EQ(test_support::WindowText(frame_), L"after");
  CloseAndExpectCleanExit(client);
}

// The runtime's timeline, asked for through its variable, tells where a start-up went, step by
// step from CefInitialize to the login page's picture on the screen, and never what could be a
// secret: no address, no long token (the launcher's secret, a full session or target id).
TEST_F(ClientProcessTest, ATimelineAskedForTellsTheStartUpStepByStepAndNoSecret) {
  const std::wstring timeline = folder_ + L"\\timeline.txt";
  ChildProcess client;
  {
    WithoutSharedEngine own_engine;  // the engine's own start is on the timeline too
    ASSERT_TRUE(client.Start(test_support::ExecutableFolder() + L"client.exe", L"",
                             {{L"CEF_STANDIN_TIMELINE", timeline}}, folder_));
  }
  frame_ = client.WaitForWindow(test_support::kFrameClass);
  ASSERT_TRUE(frame_);
  ASSERT_TRUE(test_support::PumpUntil("the login page painted", [&] {
    const HWND page = BrowserWindow();
    return page && test_support::PagePainted(page);
  }));
  CloseAndExpectCleanExit(client);

  const std::string lines = test_support::ReadFileBytes(timeline);
  // Each step after the one before it, from |at|: where the last one is, npos when one is missing.
  auto in_order = [&lines](std::initializer_list<const char*> steps, size_t at) {
    for (const char* step : steps) {
      at = lines.find(step, at);
      if (at == std::string::npos) {
        ADD_FAILURE() << "no \"" << step << "\" after the steps before it in:\n" << lines.substr(0, 6000);
        break;
      }
    }
    return at;
  };
  const size_t answered =
      in_order({"CefInitialize begins", "engine launched", "threads started", "engine's launcher connected",
                "engine answered its first command", "CefInitialize ends", "browser 1 made", "answered Page.enable",
                "sent Page.navigate", "browser 1 answered its document request"},
               0);
  ASSERT_NE(answered, std::string::npos);
  // The page's first picture may come before its commit is told (which waits for the cookies
  // read): both follow the answered document request.
  EXPECT_NE(in_order({"browser 1 committed a document"}, answered), std::string::npos);
  EXPECT_NE(in_order({"picture decoded in", "browser 1 gave its window a picture", "painted a picture"}, answered),
            std::string::npos);
  // The page's target is made once its cookie store's context is there, which the UI thread does
  // not wait for: before or after the browser is made, but after the start and before the page.
  const size_t started = lines.find("CefInitialize ends");
  const size_t target = lines.find("sent Target.createTarget", started);
  EXPECT_NE(target, std::string::npos);
  EXPECT_LT(target, lines.find("answered Page.enable", started));
  // Each line: the program's process id, milliseconds since it started, the thread, what.
  const std::regex line("(\\d+)\t\\d+\\.\\d\t\\d+\t[^\t]+");
  std::istringstream read(lines);
  for (std::string text; std::getline(read, text);) {
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(text, parts, line)) << text;
    EXPECT_EQ(parts[1].str(), std::to_string(client.id())) << text;
    EXPECT_EQ(text.find("://"), std::string::npos) << text;
    EXPECT_FALSE(std::regex_search(text, std::regex("[0-9A-Fa-f]{16}"))) << text;
  }
}

}  // namespace
