// Windows a page opens: OnBeforePopup on the IO thread with CEF's proposal,
// and the popup browser made from what the client filled in.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "cef_standin/browser_test_api.h"
#include "cef_standin/test_api.h"
#include "support/browser_host_frame.h"
#include "support/browser_recording_client.h"
#include "support/browser_test_fixture.h"
#include "support/temp_folder.h"

namespace browser_tests {
namespace {

namespace api = cef_standin::browser_test;
using test_server::Reply;

// Here the test itself asks for the popup through the test API, naming URL, features and gesture,
// so the steps between the client's answer and the popup's creation can be held or made to fail.
// As before, on_popup runs on the IO thread while the test body pumps the UI thread.
class BrowserPopupTest : public BrowserTestFixture {
 protected:
  CefRefPtr<CefBrowser> CreateOpener(HostFrame& frame, CefRefPtr<RecordingClient> client) {
    // Its blank page's load has ended: what the opener's client hears next is about the popup.
    return CreateLoadedBrowser(frame, client, "about:blank");
  }
};

// Keeps a copy of what the client was offered, lets the client replace it, and then checks both:
// the offer against CEF's defaults and the finished popup against the client's choice.
TEST_F(BrowserPopupTest, TheOpenersClientIsAskedOnTheIoThreadWithCefsProposal) {
  server().Route("/popup", Reply::Html("<title>popup page</title>"));
  HostFrame frame;
  CefRefPtr<RecordingClient> opener_client = new RecordingClient;
  CefRefPtr<RecordingClient> popup_client = new RecordingClient;
  CefRefPtr<CefBrowser> opener = CreateOpener(frame, opener_client);
  HostFrame popup_parent;

  CefWindowInfo proposed;
  CefRefPtr<CefClient> proposed_client;
  CefPopupFeatures seen_features;
  // The copies have to be taken before |info| and |client| are overwritten. They are written on
  // the IO thread and read by the test only after the popup browser has appeared.
  opener_client->on_popup = [&](CefWindowInfo& info, CefRefPtr<CefClient>& client, const CefPopupFeatures& f) {
    proposed = info;
    proposed_client = client;
    seen_features = f;
    info = ChildInfo(popup_parent.hwnd(), 200, 100);  // the client's own choice
    client = popup_client.get();
    return false;
  };
  api::PopupRequest request;
  request.url = server().Url("/popup");
  request.features.x = 100;
  // Only x and width are given, so the test can also see that a feature the page left out (y)
  // arrives as not set.
  request.features.xSet = true;
  request.features.width = 400;
  request.features.widthSet = true;
  request.user_gesture = false;
  ASSERT_TRUE(api::OpenPopup(opener->GetIdentifier(), request));
  ASSERT_TRUE(PumpUntil("popup_client->browser() != nullptr",
                        [&popup_client](Seen& seen) { return seen(popup_client->browser()) != nullptr; }));
  CefRefPtr<CefBrowser> popup = popup_client->browser();
  ASSERT_TRUE(api::WaitForLoads(popup->GetIdentifier(), 1, 10000));

  const std::vector<Event> asked = opener_client->Events();
  // The opener's page had finished loading before the popup was asked for, so the last event of
  // its client is expected to be the question about the popup. The reference stays valid because
  // |asked| is a local copy of the events.
  const Event& before_popup = asked.back();
  EXPECT_EQ("OnBeforePopup", before_popup.name);
  EXPECT_EQ(cef_standin::test::IoThreadId(), before_popup.thread_id);
  EXPECT_EQ(request.url, before_popup.detail);
  EXPECT_EQ(static_cast<DWORD>(WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE), proposed.style);
  // Position and size are left to the system although the page asked for x=100 and width=400: the
  // page's wishes reach the client in the features, not in the proposed window.
  EXPECT_EQ(CW_USEDEFAULT, proposed.x);
  EXPECT_EQ(CW_USEDEFAULT, proposed.width);
  EXPECT_EQ(frame.hwnd(), proposed.parent_window);  // the opener's top-level window
  // Unless the client names another one, the popup would report to the opener's own client.
  EXPECT_EQ(opener_client.get(), proposed_client.get());
  EXPECT_EQ(100, seen_features.x);
  EXPECT_EQ(400, seen_features.width);
  EXPECT_FALSE(seen_features.ySet);

  EXPECT_TRUE(popup->IsPopup());
  EXPECT_EQ(popup_parent.hwnd(), GetParent(popup->GetHost()->GetWindowHandle()));
  EXPECT_TRUE(popup->GetHost()->GetRequestContext()->IsSame(opener->GetHost()->GetRequestContext()));
  api::BrowserInfo info;
  ASSERT_TRUE(api::FindBrowser(popup->GetIdentifier(), &info));
  EXPECT_EQ(opener->GetIdentifier(), info.opener_id);
  EXPECT_EQ("popup page", info.title);
  EXPECT_EQ(0, opener_client->Count("OnAfterCreated") - 1);  // the popup reports to its own client
  proposed_client = nullptr;
  opener_client->on_popup = nullptr;
}

// Returning true from on_popup cancels the popup, and the one browser left is the opener.
TEST_F(BrowserPopupTest, APopupTheClientCancelsIsNeverMade) {
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<CefBrowser> opener = CreateOpener(frame, client);
  client->on_popup = [](CefWindowInfo&, CefRefPtr<CefClient>&, const CefPopupFeatures&) { return true; };
  api::PopupRequest request;
  request.url = "about:blank";
  ASSERT_TRUE(api::OpenPopup(opener->GetIdentifier(), request));
  ASSERT_TRUE(PumpUntil("OnBeforePopup calls == 1",
                        [&client](Seen& seen) { return seen(client->Count("OnBeforePopup")) == 1; }));
  // If a creation had been queued in spite of the refusal, it would run here and show up in the
  // count below.
  DrainRuntimeTasks();
  EXPECT_EQ(1u, api::Browsers().size());
  client->on_popup = nullptr;
}

// As the real runtime: a popup the client allowed but that can no longer be made (the page
// failed it, or the opener's window went before the popup's turn) is never created, and its
// client hears nothing.
TEST_F(BrowserPopupTest, AnAllowedPopupThatCanNoLongerBeMadeIsNeverMade) {
  // In the first pass the page fails the popup after the client allowed it. In the second the
  // opener's window is destroyed while the client is still deciding.
  for (bool opener_goes_first : {false, true}) {
    SCOPED_TRACE(opener_goes_first ? "opener window destroyed meanwhile" : "page fails the popup");
    // Held by pointer so that the second pass can destroy the window in the middle of the test.
    auto frame = std::make_unique<HostFrame>();
    HostFrame popup_parent;
    CefRefPtr<RecordingClient> client = new RecordingClient;
    CefRefPtr<RecordingClient> popup_client = new RecordingClient;
    CefRefPtr<CefBrowser> opener = CreateOpener(*frame, client);
    // Two events set the order between the threads: |asked| tells the test that the IO thread is
    // inside on_popup, and |go_on| lets on_popup return. Both are manual-reset and start unset.
    HANDLE asked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE go_on = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    client->on_popup = [&](CefWindowInfo& info, CefRefPtr<CefClient>& new_client, const CefPopupFeatures&) {
      info = ChildInfo(popup_parent.hwnd());
      new_client = popup_client.get();
      SetEvent(asked);
      WaitForSingleObject(go_on, 10000);  // the IO thread holds here while the opener goes
      return false;
    };
    api::PopupRequest request;
    request.url = "about:blank";
    request.fail_after_allowed = !opener_goes_first;
    ASSERT_TRUE(api::OpenPopup(opener->GetIdentifier(), request));
    // Only past this point is it certain that the IO thread is inside on_popup, so the window
    // destroyed next goes while the question is still open.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(asked, 10000));
    if (opener_goes_first)
      frame.reset();  // destroys the opener's window before the popup's creation is posted
    SetEvent(go_on);
    ASSERT_TRUE(PumpUntil("OnBeforePopup calls == 1",
                          [&client](Seen& seen) { return seen(client->Count("OnBeforePopup")) == 1; }));
    // Any creation still queued gets its turn before the test claims that the popup's client heard
    // nothing.
    DrainRuntimeTasks();
    EXPECT_TRUE(popup_client->Names().empty());
    // The opener goes with its window in the second pass, which leaves no browser. In the first
    // pass it is still there.
    EXPECT_EQ(opener_goes_first ? 0u : 1u, api::Browsers().size());
    // The callback uses both event handles, so it is taken away before they are closed.
    client->on_popup = nullptr;
    CloseHandle(asked);
    CloseHandle(go_on);
    opener = nullptr;
    // Does nothing in the second pass, where the window is already gone. In the first it takes the
    // opener down, so both passes end with no browser.
    frame.reset();
    ASSERT_TRUE(PumpUntil("every browser closed", [](Seen& seen) { return seen(api::Browsers().size()) == 0; }));
    // Only meaningful once the browsers are gone: the test's own reference must then be the last
    // one.
    EXPECT_TRUE(popup_client->HasOneRef());  // the runtime let go of the popup's client
  }
}

// Four threads ask for five popups each while sharing one opener, so 20 popups and 21 browsers are
// expected in the end.
TEST_F(BrowserPopupTest, ManyPopupsFromSeveralThreadsAllOpen) {
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<CefBrowser> opener = CreateOpener(frame, client);
  // The threads get a copy of the number and do not touch the browser object.
  const int opener_id = opener->GetIdentifier();
  constexpr int kThreads = 4;
  constexpr int kPerThread = 5;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([opener_id] {
      for (int i = 0; i < kPerThread; ++i) {
        api::PopupRequest request;
        request.url = "about:blank";
        api::OpenPopup(opener_id, request);
      }
    });
  }
  // This blocks the UI thread without pumping it, so OpenPopup must be able to return before the
  // UI thread has done anything for the popup.
  for (std::thread& thread : threads)
    thread.join();
  // Each real page opens in its own time: every one gets the usual time limit, so a busy machine
  // passes and a popup that never opens fails.
  for (size_t open = api::Browsers().size(); open < 1 + kThreads * kPerThread; open = api::Browsers().size()) {
    // Waits for growth past the last count, not for a fixed step: several popups may open during
    // one wait, and the loop then goes on from the new total.
    ASSERT_TRUE(
        PumpUntil("one more browser than " + std::to_string(open) + " of " + std::to_string(1 + kThreads * kPerThread),
                  [open](Seen& seen) { return seen(api::Browsers().size()) > open; }));
  }
  EXPECT_EQ(kThreads * kPerThread, client->Count("OnBeforePopup"));
  int popups = 0;
  // Counts only popups that name this opener, which shows that requests from different threads
  // kept the right one.
  for (const api::BrowserInfo& info : api::Browsers())
    popups += info.is_popup && info.opener_id == opener_id ? 1 : 0;
  EXPECT_EQ(kThreads * kPerThread, popups);
}

TEST_F(BrowserPopupTest, AProcessMessageReachesTheClientOnTheUiThread) {
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<CefBrowser> browser = CreateOpener(frame, client);
  const bool answers[] = {false, true};
  for (bool answer : answers) {
    client->process_message_answer = answer;
    // Starts as the opposite of the expected answer, so the check fails if the call leaves it
    // untouched.
    bool handled = !answer;
    ASSERT_TRUE(api::SendProcessMessage(browser->GetIdentifier(), "cefQueryMsg", {"1", "two"}, &handled));
    EXPECT_EQ(answer, handled);
  }
  const Event last = client->Events().back();
  EXPECT_EQ("OnProcessMessageReceived", last.name);
  EXPECT_EQ("cefQueryMsg 1 two", last.detail);
  EXPECT_EQ(cef_standin::test::UiThreadId(), last.thread_id);

  // The other way: what the browser sends to its renderer is recorded.
  CefRefPtr<CefProcessMessage> reply = CefProcessMessage::Create("cefQueryMsg");
  // Three types are used to show how each one is recorded: the number as "4", the boolean as
  // "true" and the string as it is, joined by spaces.
  reply->GetArgumentList()->SetInt(0, 4);
  reply->GetArgumentList()->SetBool(1, true);
  reply->GetArgumentList()->SetString(2, "done");
  EXPECT_TRUE(browser->SendProcessMessage(PID_RENDERER, reply));
  EXPECT_FALSE(browser->SendProcessMessage(PID_BROWSER, reply));
  // One entry only: the message addressed to PID_BROWSER returned false and was not recorded
  // either.
  EXPECT_EQ(std::vector<std::string>{"cefQueryMsg 4 true done"}, api::SentProcessMessages(browser->GetIdentifier()));
}

// Sends commands as window messages, the way another process would. A command that is understood
// answers 1, while an unknown one, an empty one or data of another kind answers 0.
TEST_F(BrowserPopupTest, PageCommandsArriveThroughWmCopyData) {
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<CefBrowser> browser = CreateOpener(frame, client);
  HWND hwnd = browser->GetHost()->GetWindowHandle();
  struct CommandCase {
    std::string command;
    LRESULT answer;
  };
  const CommandCase cases[] = {
      {"title \xE8\xAE\xA2\xE5\x8D\x95 list", 1},
      {"fly", 0},
      {"", 0},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.command);
    // The size counts bytes without a closing zero, so the receiver has to go by the length. The
    // const_cast is there because the structure takes a non-const pointer.
    COPYDATASTRUCT data = {api::kPageCommandData, static_cast<DWORD>(c.command.size()),
                           const_cast<char*>(c.command.data())};
    // SendMessageW returns after the window has answered, so |data| and the text it points to need
    // to live no longer than this call.
    EXPECT_EQ(c.answer, SendMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
  }
  COPYDATASTRUCT wrong_kind = {0x1234, 0, nullptr};
  EXPECT_EQ(0, SendMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&wrong_kind)));
  api::BrowserInfo info;
  ASSERT_TRUE(api::FindBrowser(browser->GetIdentifier(), &info));
  // The title comes back byte for byte, and the refused commands sent after it did not change it.
  EXPECT_EQ("\xE8\xAE\xA2\xE5\x8D\x95 list", info.title);
  std::string reply;
  ASSERT_TRUE(api::RunPageCommand(browser->GetIdentifier(), "state", &reply));
  // The line break ends the number: without it, "id=1" would also be found in "id=12".
  EXPECT_NE(std::string::npos, reply.find("id=" + std::to_string(browser->GetIdentifier()) + "\n"));
}

// Runs the page tool (beside this test) with |arguments| while pumping this
// thread's messages, as the browser answers them here; its exit code.
DWORD RunPageTool(const std::wstring& arguments) {
  wchar_t module[MAX_PATH];
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring tool(module);
  // Keeps the test's folder with its last backslash and puts the tool's name in place of the
  // test's own.
  tool = tool.substr(0, tool.find_last_of(L"\\") + 1) + L"cef_standin_page_tool.exe";
  // The path is quoted because it may contain spaces, which would otherwise split it into several
  // arguments.
  std::wstring command_line = L"\"" + tool + L"\" " + arguments;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
  // constant. 0xFFFFFFFF tells the caller that the tool did not start.
  if (!CreateProcessW(tool.c_str(), &command_line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return 0xFFFFFFFF;
  // Looks at the process with a zero timeout between messages. A blocking wait would stop this
  // thread from answering the tool, and the tool would wait for that answer.
  const bool ended = PumpUntil(
      "the child process to end", [&process] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; },
      30000);
  // Stays in place when the tool runs past 30 seconds and is ended, which sets that case apart
  // from a tool that did not start.
  DWORD exit_code = 0xFFFFFFFE;
  if (ended)
    GetExitCodeProcess(process.hProcess, &exit_code);
  else
    TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return exit_code;
}

// Drives the browser from a second process through the page tool. The exit codes tell the outcomes
// apart: 0 for a command that was carried out, 1 for one the page does not know, 2 for a window
// handle of 0.
TEST_F(BrowserPopupTest, AnotherProcessActsAsThePage) {
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<CefBrowser> browser = CreateOpener(frame, client);
  // The tool takes the window handle as a decimal number on its command line.
  const std::wstring window = std::to_wstring(reinterpret_cast<ULONG_PTR>(browser->GetHost()->GetWindowHandle()));
  test_support::TempFolder folder;
  const std::wstring reply_file = folder.Child(L"reply.txt");

  EXPECT_EQ(0u, RunPageTool(L"--out \"" + reply_file + L"\" " + window + L" title From another process"));
  EXPECT_EQ("ok", test_support::TempFolder::ReadFile(reply_file));
  // Asks in a second run of the tool, so the title must have stayed with the browser and not just
  // been echoed by the first run.
  EXPECT_EQ(0u, RunPageTool(L"--out \"" + reply_file + L"\" " + window + L" state"));
  EXPECT_NE(std::string::npos, test_support::TempFolder::ReadFile(reply_file).find("title=From another process"));
  EXPECT_EQ(1u, RunPageTool(window + L" jump"));
  EXPECT_EQ(2u, RunPageTool(L"0 state"));

  // The tool's success only says that the command was accepted. The browser closes while this
  // thread pumps, so the end is waited for separately.
  EXPECT_EQ(0u, RunPageTool(window + L" close"));
  ASSERT_TRUE(PumpUntil("the browser to close", [&client] { return client->closed(); }));
}

}  // namespace
}  // namespace browser_tests
