// Browsers as real child windows: creation, the callbacks of a first load
// in CEF's order, and every way a browser closes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "cef_standin/browser_test_api.h"
#include "cef_standin/test_api.h"
#include "include/base/cef_bind.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"
#include "support/browser_host_frame.h"
#include "support/browser_owned_dialog.h"
#include "support/browser_recording_client.h"
#include "support/browser_test_fixture.h"

namespace browser_tests {
namespace {

namespace api = cef_standin::browser_test;

// Creates real child-window browsers, runs them through a first load and several ways of closing,
// and checks the result against the event log that a RecordingClient keeps. A test makes a
// HostFrame as the parent, passes it with a client to Create, and gets the browser back once
// OnAfterCreated is recorded. Creation and closing both finish later than the call that asks for
// them, so tests pump with PumpUntil until an event or state appears. Where a test must show that
// nothing more happens, it calls DrainRuntimeTasks before it looks. Tests that wait for
// client->closed() drop their own browser reference first.
class BrowserLifecycleTest : public BrowserTestFixture {
 protected:
  // Creates a browser in |frame| and waits for OnAfterCreated; null when
  // it closed again already.
  CefRefPtr<CefBrowser> Create(HostFrame& frame, CefRefPtr<RecordingClient> client, const std::string& url) {
    // Counted before the request, so that the wait below ends on this creation even when the
    // client has recorded an earlier one.
    const int created = client->Count("OnAfterCreated");
    // True means only that the request was accepted; the window is made later by a task. EXPECT is
    // used because the ASSERT macros cannot return from a function with a result.
    EXPECT_TRUE(
        CefBrowserHost::CreateBrowser(ChildInfo(frame.hwnd()), client.get(), url, CefBrowserSettings(), nullptr));
    EXPECT_TRUE(PumpUntil("OnAfterCreated calls > created",
                          [&client, created](Seen& seen) { return seen(client->Count("OnAfterCreated")) > created; }));
    // Reached even when the wait above failed, so the frame and the caller get whatever the client
    // holds by now, possibly null.
    frame.set_browser(client->browser());
    return client->browser();
  }
};

TEST_F(BrowserLifecycleTest, FirstLoadReportsInCefOrderOnTheUiThread) {
  server().Route("/page", test_server::Reply::Html("<title>Orders</title><p>Hello</p>"));
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<CefBrowser> browser = Create(frame, client, server().Url("/page"));
  ASSERT_TRUE(browser);
  ASSERT_TRUE(api::WaitForLoads(browser->GetIdentifier(), 1, 10000));

  // The new document resets the page's dialog state as it commits, before its load starts.
  const std::vector<std::string> expected = {"OnAfterCreated",     "OnBeforeBrowse", "OnLoadingStateChange",
                                             "OnResetDialogState", "OnLoadStart",    "OnAddressChange",
                                             "OnTitleChange",      "OnLoadEnd",      "OnLoadingStateChange"};
  // The whole log is compared, so a repeated or additional callback fails as well as a missing or
  // misplaced one.
  EXPECT_EQ(expected, client->Names());
  const std::vector<Event> events = client->Events();
  for (const Event& event : events)
    EXPECT_EQ(cef_standin::test::UiThreadId(), event.thread_id) << event.name;
  // The positions follow the expected list: 2 and 8 are the two OnLoadingStateChange calls, so
  // loading goes from true to false, while 5, 6 and 7 are the address, the title and the load's
  // end with its HTTP status.
  EXPECT_EQ("true", events[2].detail);
  EXPECT_EQ(server().Url("/page"), events[5].detail);
  EXPECT_EQ("Orders", events[6].detail);
  EXPECT_EQ("200", events[7].detail);
  EXPECT_EQ("false", events[8].detail);
}

TEST_F(BrowserLifecycleTest, TheBrowserIsAChildWindowAsTheWindowInfoSays) {
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefWindowInfo info = ChildInfo(frame.hwnd(), 320, 200);
  info.x = 7;
  info.y = 9;
  info.ex_style = WS_EX_CLIENTEDGE;
  // Create is not used here because it builds its own window info and would lose the position,
  // size and extended style set above.
  ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, client.get(), "", CefBrowserSettings(), nullptr));
  ASSERT_TRUE(
      PumpUntil("client->browser() != nullptr", [&client](Seen& seen) { return seen(client->browser()) != nullptr; }));
  CefRefPtr<CefBrowser> browser = client->browser();

  HWND hwnd = browser->GetHost()->GetWindowHandle();
  ASSERT_TRUE(IsWindow(hwnd));
  wchar_t class_name[64] = {};
  GetClassNameW(hwnd, class_name, 64);
  EXPECT_STREQ(api::kBrowserWindowClass, class_name);
  EXPECT_EQ(frame.hwnd(), GetParent(hwnd));
  EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD);
  EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  RECT rect;
  GetWindowRect(hwnd, &rect);
  // GetWindowRect answers in screen coordinates, but x and y of the window info are relative to
  // the parent's client area. The RECT is mapped as two points, so a parent client area starting
  // at 100,100 on screen turns a left edge of 107 into 7.
  MapWindowPoints(nullptr, frame.hwnd(), reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(7, rect.left);
  EXPECT_EQ(9, rect.top);
  EXPECT_EQ(320, rect.right - rect.left);
  EXPECT_EQ(200, rect.bottom - rect.top);

  EXPECT_FALSE(browser->IsPopup());
  EXPECT_TRUE(browser->GetMainFrame()->IsMain());
  EXPECT_TRUE(browser->GetHost()->GetBrowser()->IsSame(browser));
  // An empty URL loads nothing.
  EXPECT_EQ(std::vector<std::string>{"OnAfterCreated"}, client->Names());
}

TEST_F(BrowserLifecycleTest, ABrowserWhoseParentWentAwayMeanwhileIsNeverMade) {
  CefRefPtr<RecordingClient> client = new RecordingClient;
  {
    HostFrame frame;
    ASSERT_TRUE(CefBrowserHost::CreateBrowser(ChildInfo(frame.hwnd()), client.get(), "about:blank",
                                              CefBrowserSettings(), nullptr));
  }  // the frame goes before the creation task runs
  // Gives the queued creation its chance to run; without it the checks below would pass merely
  // because nothing had happened yet.
  DrainRuntimeTasks();
  EXPECT_TRUE(client->Names().empty());  // nothing reported, not even a close
  EXPECT_TRUE(api::Browsers().empty());
  // FindWindowW searches top-level windows only, which is what a browser made without its parent
  // would have become.
  EXPECT_EQ(nullptr, FindWindowW(api::kBrowserWindowClass, nullptr));  // no orphan window of its own
  EXPECT_TRUE(client->HasOneRef());                                    // the runtime let go of the client
}

// Both browsers live in the same frame, and the first has not been asked to close when the second
// is made. Identifiers start at 1 or above, so 0 can stand for no browser in a caller's code.
TEST_F(BrowserLifecycleTest, IdentifiersAreUniqueAndIncreasing) {
  HostFrame frame;
  CefRefPtr<RecordingClient> first = new RecordingClient;
  CefRefPtr<RecordingClient> second = new RecordingClient;
  const int a = Create(frame, first, "")->GetIdentifier();
  const int b = Create(frame, second, "")->GetIdentifier();
  EXPECT_GE(a, 1);
  EXPECT_GT(b, a);
}

TEST_F(BrowserLifecycleTest, AboutBlankIsAnEmptyPage) {
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<CefBrowser> browser = Create(frame, client, "about:blank");
  // about:blank counts as a load that finishes, unlike an empty URL, after which only
  // OnAfterCreated is recorded. The server still sees no request.
  ASSERT_TRUE(api::WaitForLoads(browser->GetIdentifier(), 1, 10000));
  api::BrowserInfo info;
  ASSERT_TRUE(api::FindBrowser(browser->GetIdentifier(), &info));
  EXPECT_EQ("about:blank", info.url);
  EXPECT_EQ("", info.text);
  EXPECT_EQ("about:blank", browser->GetMainFrame()->GetURL().ToString());
  EXPECT_TRUE(server().Requests().empty());
}

// A page that asks before it goes, once a person has used it (the engine asks only then).
// It names itself "ready" once the engine shows it (the runtime may finish loading first).
const char kWarningPage[] =
    "<title>edit</title><script>onbeforeunload = e => { e.preventDefault(); e.returnValue = ''; };"
    " addEventListener('load', () => document.title = 'ready');</script>";
// Changes its title from "plain" to "ready" on load, so ClosePaths can wait for a second
// OnTitleChange with either page. It has no beforeunload handler and therefore nothing to ask.
const char kPlainPage[] =
    "<title>plain</title><script>addEventListener('load', () => document.title = 'ready');</script>";

// One row of ClosePaths. The enumerators belong to the struct, so CloseCase::kPlainPage and
// CloseCase::kWarningPage do not collide with the page sources of the same names outside it.
struct CloseCase {
  const char* name;
  enum Page { kPlainPage, kWarningPage } page;
  enum Trigger { kUserClosesFrame, kForceClose, kPageCloses } trigger;
  enum Answer { kStays, kLeaves } answer;  // the person's, when asked
  enum Outcome { kBrowserStays, kBrowserCloses } outcome;
  // Compared after filtering the log to OnBeforeUnloadDialog, DoClose and OnBeforeClose, so load
  // and title events do not belong in this list.
  std::vector<std::string> events;  // after creation
};

TEST_F(BrowserLifecycleTest, ClosePaths) {
  server().Route("/plain", test_server::Reply::Html(kPlainPage));
  server().Route("/warns", test_server::Reply::Html(kWarningPage));
  const std::vector<std::string> closed = {"DoClose", "OnBeforeClose"};
  // Rows that expect no question still carry the answer kStays. Should a dialog come up there
  // after all, the browser would stay open and the row would fail, so a question asked by mistake
  // cannot pass unnoticed.
  const CloseCase cases[] = {
      {"page without a warning", CloseCase::kPlainPage, CloseCase::kUserClosesFrame, CloseCase::kStays,
       CloseCase::kBrowserCloses, closed},
      {"the person leaves",
       CloseCase::kWarningPage,
       CloseCase::kUserClosesFrame,
       CloseCase::kLeaves,
       CloseCase::kBrowserCloses,
       {"OnBeforeUnloadDialog", "DoClose", "OnBeforeClose"}},
      {"the person stays",
       CloseCase::kWarningPage,
       CloseCase::kUserClosesFrame,
       CloseCase::kStays,
       CloseCase::kBrowserStays,
       {"OnBeforeUnloadDialog"}},
      {"forced past a warning page", CloseCase::kWarningPage, CloseCase::kForceClose, CloseCase::kStays,
       CloseCase::kBrowserCloses, closed},
      {"page closes itself", CloseCase::kWarningPage, CloseCase::kPageCloses, CloseCase::kStays,
       CloseCase::kBrowserCloses, closed},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    HostFrame frame;
    CefRefPtr<RecordingClient> client = new RecordingClient;
    client->handle_dialogs = true;
    // Set before the browser exists, so the answer is ready whenever the dialog callback comes.
    // For "the person leaves" it is true, for the other rows false.
    client->dialog_answer = c.answer == CloseCase::kLeaves;
    CefRefPtr<CefBrowser> browser =
        Create(frame, client, server().Url(c.page == CloseCase::kWarningPage ? "/warns" : "/plain"));
    const int id = browser->GetIdentifier();
    // The first title comes from the title element and the second from the load handler, so two of
    // them show that the page's script has run.
    ASSERT_TRUE(PumpUntil("client->Names({'OnTitleChange'}).size() >= 2",
                          [&client](Seen& seen) { return seen(client->Names({"OnTitleChange"}).size()) >= 2; }));
    // A script run as the person's gesture: the page counts as used.
    browser->GetMainFrame()->ExecuteJavaScript("document.title = 'used';", "", 0);
    // The third title change proves that the script ran before the close is triggered. Closing
    // earlier could find a page that does not count as used, and the warning rows would then see
    // no question.
    ASSERT_TRUE(PumpUntil("OnTitleChange calls >= 3", [&client](Seen& seen) {
      return seen(client->Count("OnTitleChange")) >= 3;
    })) << testing::PrintToString(client->Names());
    // WM_CLOSE is posted rather than sent, so the frame handles it inside the pump below and not
    // in the middle of this statement.
    if (c.trigger == CloseCase::kUserClosesFrame)
      PostMessageW(frame.hwnd(), WM_CLOSE, 0, 0);
    else if (c.trigger == CloseCase::kForceClose)
      browser->GetHost()->CloseBrowser(true);
    else
      ASSERT_TRUE(api::CloseFromPage(id));
    // The test's own reference is dropped before the wait, so that it does not keep the browser
    // alive through the close.
    browser = nullptr;
    const std::vector<std::string> filter = {"OnBeforeUnloadDialog", "DoClose", "OnBeforeClose"};
    if (c.outcome == CloseCase::kBrowserCloses) {
      ASSERT_TRUE(PumpUntil("the browser to close", [&client] { return client->closed(); }));
      EXPECT_FALSE(frame.alive());  // the runtime's WM_CLOSE went to the frame
    } else {
      // A browser that stays gives no closing event to wait for. The test waits for the question
      // instead, then drains the tasks so that a close wrongly started after the answer would
      // show.
      ASSERT_TRUE(PumpUntil("OnBeforeUnloadDialog calls == 1",
                            [&](Seen& seen) { return seen(client->Count("OnBeforeUnloadDialog")) == 1; }));
      DrainRuntimeTasks();
      EXPECT_TRUE(frame.alive());
      api::BrowserInfo info;
      ASSERT_TRUE(api::FindBrowser(id, &info));
      // A refused close must also clear the closing state, or the browser would remain half closed
      // behind a window that still looks normal.
      EXPECT_FALSE(info.closing);
    }
    EXPECT_EQ(c.events, client->Names(filter));
  }
}

TEST_F(BrowserLifecycleTest, AWarningPageKilledWhileItAsksEndsTheQuestionAndCloses) {
  server().Route("/warns", test_server::Reply::Html(kWarningPage));
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;  // no dialog handling: the runtime's own dialog asks
  CefRefPtr<CefBrowser> browser = Create(frame, client, server().Url("/warns"));
  const int id = browser->GetIdentifier();
  ASSERT_TRUE(PumpUntil("client->Names({'OnTitleChange'}).size() >= 2",
                        [&client](Seen& seen) { return seen(client->Names({"OnTitleChange"}).size()) >= 2; }));
  browser->GetMainFrame()->ExecuteJavaScript("document.title = 'used';", "", 0);
  ASSERT_TRUE(PumpUntil("OnTitleChange calls >= 3",
                        [&client](Seen& seen) { return seen(client->Count("OnTitleChange")) >= 3; }));

  // The engine kills the page while the leave / stay dialog is up.
  const HWND owner = frame.hwnd();
  std::atomic<bool> killed{false};  // read once the thread ended
  // While the runtime's dialog is up, the test thread is inside the dialog's loop and cannot go on
  // to its next statement. A second thread therefore finds the dialog and posts the kill.
  std::thread engine([&] {
    const HWND dialog = WaitForOwnedDialog(owner, 10000);
    // The kill is a runtime call of the UI thread, which runs the dialog's loop meanwhile.
    if (dialog)
      CefPostTask(TID_UI, base::Bind(
                              +[](int page, std::atomic<bool>* done) { *done = api::CrashPage(page); }, id, &killed));
    // The dialog must go with the page; if it stays, the person answers it so that the test ends.
    WaitFor("the dialog to close", [dialog] { return !dialog || !IsWindow(dialog); });
    // Also reached without a dialog, when the handle is null. In that case no kill was posted, and
    // the check of killed after the join fails the test.
    if (dialog && IsWindow(dialog)) {
      ADD_FAILURE() << "the dialog outlived its page";
      PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    }
  });
  PostMessageW(owner, WM_CLOSE, 0, 0);
  browser = nullptr;
  // The result is kept rather than asserted at once. A failed ASSERT would return before the join,
  // and destroying a std::thread that is still joinable ends the whole process.
  const testing::AssertionResult closed = PumpUntil("the browser to close", [&client] { return client->closed(); });
  engine.join();
  ASSERT_TRUE(killed);
  EXPECT_TRUE(closed);  // a page that is gone cannot object
  EXPECT_FALSE(frame.alive());
  EXPECT_EQ(1, client->Count("OnRenderProcessTerminated"));
  // A timeout of 0 looks once without waiting: no dialog may be left over for the frame.
  EXPECT_FALSE(WaitForOwnedDialog(owner, 0));
}

TEST_F(BrowserLifecycleTest, AClientThatClosesItselfGetsNoWmClose) {
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  // Returning true from DoClose tells the runtime that the client closes the window itself, so the
  // runtime must leave the window alone and send the frame no WM_CLOSE.
  client->do_close_answer = true;
  CefRefPtr<CefBrowser> browser = Create(frame, client, "about:blank");
  HWND hwnd = browser->GetHost()->GetWindowHandle();
  browser->GetHost()->CloseBrowser(false);
  ASSERT_TRUE(PumpUntil("DoClose calls == 1", [&client](Seen& seen) {
    return seen(client->Count("DoClose")) == 1;
  }));  // once the page agreed
  // Lets a WM_CLOSE that was wrongly posted arrive before its count is compared with 0.
  DrainRuntimeTasks();
  EXPECT_EQ(0, frame.close_messages());
  EXPECT_TRUE(IsWindow(hwnd));
  // DestroyWindow works only on the thread that created the window, so this relies on the test
  // running on the UI thread.
  DestroyWindow(hwnd);  // the client's own way of closing
  browser = nullptr;
  ASSERT_TRUE(PumpUntil("the browser to close", [&client] { return client->closed(); }));
  EXPECT_TRUE(frame.alive());
}

TEST_F(BrowserLifecycleTest, DestroyingTheParentWithoutACloseStillReportsOnBeforeClose) {
  CefRefPtr<RecordingClient> client = new RecordingClient;
  // Held by pointer so that the frame can be destroyed in the middle of the test while the client
  // lives on to record what follows.
  auto frame = std::make_unique<HostFrame>();
  Create(*frame, client, "about:blank");
  frame.reset();
  ASSERT_TRUE(PumpUntil("the browser to close", [&client] { return client->closed(); }));
  // DoClose is part of the filter to prove its absence: the window is already going, so there is
  // nothing left for the client to decide.
  EXPECT_EQ(std::vector<std::string>{"OnBeforeClose"}, client->Names({"DoClose", "OnBeforeClose"}));
}

TEST_F(BrowserLifecycleTest, ClosesRequestedTwiceOrFromInsideCallbacksEndCleanly) {
  struct Case {
    const char* name;
    std::function<void(RecordingClient*)> arrange;
  };
  // The row "twice" arranges nothing because the loop itself asks twice. The other rows add a
  // close from within a callback, so up to four requests can meet in one browser.
  const Case cases[] = {
      {"twice", [](RecordingClient*) {}},
      {"inside OnAfterCreated",
       [](RecordingClient* client) {
         client->inside_after_created = [](CefRefPtr<CefBrowser> b) { b->GetHost()->CloseBrowser(false); };
       }},
      {"inside OnLoadEnd",
       [](RecordingClient* client) {
         // The forced request arrives while the first, which asks the page, may still be under
         // way; together they must still end in a single close.
         client->inside_load_end = [](CefRefPtr<CefBrowser> b) {
           b->GetHost()->CloseBrowser(false);
           b->GetHost()->CloseBrowser(true);
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostFrame frame;
    CefRefPtr<RecordingClient> client = new RecordingClient;
    c.arrange(client.get());
    CefRefPtr<CefBrowser> browser = Create(frame, client, "about:blank");
    // With a close inside OnAfterCreated the browser can be gone before Create returns, so null is
    // a valid result here and only the wait below applies.
    if (browser) {
      browser->GetHost()->CloseBrowser(false);
      browser->GetHost()->CloseBrowser(false);
      browser = nullptr;
    }
    ASSERT_TRUE(PumpUntil("the browser to close", [&client] { return client->closed(); }));
    DrainRuntimeTasks();
    // OnBeforeClose comes exactly once however many requests were made. DoClose may be missing,
    // but must not be repeated.
    EXPECT_EQ(1, client->Count("OnBeforeClose"));
    EXPECT_LE(client->Count("DoClose"), 1);
    client->inside_after_created = nullptr;
    client->inside_load_end = nullptr;
  }
}

TEST_F(BrowserLifecycleTest, NothingOfAClosedBrowserStaysAlive) {
  {
    HostFrame frame;
    CefRefPtr<RecordingClient> client = new RecordingClient;
    CefRefPtr<CefBrowser> browser = Create(frame, client, "about:blank");
    CefRefPtr<CefFrame> main_frame = browser->GetMainFrame();
    EXPECT_EQ(1, api::LiveCount("browser"));
    EXPECT_EQ(1, api::LiveCount("held_client"));
    EXPECT_EQ(1, api::LiveCount("held_context"));
    browser = nullptr;
    PostMessageW(frame.hwnd(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil("the browser to close", [&client] { return client->closed(); }));
    // The test still holds its own client reference here, so these counts cover what the runtime
    // holds: it must let go of client and context by the time the close is reported.
    EXPECT_EQ(0, api::LiveCount("held_client"));
    EXPECT_EQ(0, api::LiveCount("held_context"));
    EXPECT_FALSE(main_frame->IsValid());  // a frame kept by the client no longer holds its browser
  }
  // Checked after the inner scope, because main_frame and client keep their objects alive until
  // they go out of scope there.
  EXPECT_EQ(0, api::LiveCount("browser"));
  EXPECT_EQ(0, api::LiveCount("frame"));
  EXPECT_EQ(0, RecordingClient::LiveInstances());
}

}  // namespace
}  // namespace browser_tests
