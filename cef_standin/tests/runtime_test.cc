// The runtime in the browser process: initialisation, threads, tasks, the
// message loop, cookies and request contexts.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "include/base/cef_bind.h"
#include "include/cef_cookie.h"
#include "include/cef_request_context.h"
#include "include/cef_sandbox_win.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"
#include "runtime_test_support.h"
#include "tests/support/wait.h"

namespace cef_standin_test {
namespace {

using cef_standin::test::LiveObjectCount;

// A counted object that says when it is destroyed.
class Tracked : public CefBase {
 public:
  // The flag is borrowed, not owned, and must outlive the object because the destructor writes to
  // it.
  explicit Tracked(std::atomic<bool>* destroyed) : destroyed_(destroyed) {}
  ~Tracked() override { *destroyed_ = true; }
  // Bound as a task together with a new Tracked. The closure holds the reference to the object, so
  // the destroyed flag shows when the closure itself is released, and the run count shows whether
  // it was ever run.
  void Touch(std::atomic<int>* runs) { ++*runs; }

 private:
  std::atomic<bool>* destroyed_;
  IMPLEMENT_REFCOUNTING(Tracked);
};

// The vector has no lock. That works because the tests run this task on the UI thread only and
// read the vector there after the loop has ended.
void Append(std::vector<int>* order, int value) {
  order->push_back(value);
}

// Used as a task on either thread, since a quit must work from the IO thread as well as from the
// UI thread.
void QuitLoop() {
  CefQuitMessageLoop();
}

// The records are read from their end, because tests that ran earlier in the same process may have
// added entries of their own.
TEST_F(RuntimeTest, InitializeRecordsWhatTheApplicationAndSettingsGave) {
  auto command_lines = cef_standin::test::ProcessedCommandLines();
  ASSERT_FALSE(command_lines.empty());
  // An empty process type stands for the browser process.
  EXPECT_EQ("", command_lines.back().process_type);
  EXPECT_NE(std::string::npos, command_lines.back().command_line.find("--no-proxy-server"));
  EXPECT_TRUE(CefCommandLine::GetGlobalCommandLine()->HasSwitch("no-proxy-server"));

  auto schemes = cef_standin::test::RegisteredSchemes();
  ASSERT_FALSE(schemes.empty());
  EXPECT_EQ("client", schemes.back().name);
  EXPECT_TRUE(schemes.back().is_standard);
  EXPECT_FALSE(schemes.back().is_local || schemes.back().is_display_isolated);
  EXPECT_FALSE(app_->second_registration);
  EXPECT_FALSE(app_->invalid_registration);
  // A registrar kept beyond its callback must refuse further schemes.
  EXPECT_FALSE(app_->saved_registrar->AddCustomScheme("late", true, false, false));

  CefSettings settings;
  ASSERT_TRUE(cef_standin::test::LastSettings(&settings));
  EXPECT_EQ("zh-CN", CefString(&settings.locale).ToString());
  EXPECT_EQ(LOGSEVERITY_DISABLE, settings.log_severity);
  EXPECT_EQ(0xFFFFFFFFu, settings.background_color);

  // The thread that called CefInitialize, here the one running the fixture, becomes the UI thread.
  // IO work has a thread of its own.
  EXPECT_EQ(GetCurrentThreadId(), cef_standin::test::UiThreadId());
  EXPECT_NE(0u, cef_standin::test::IoThreadId());
  EXPECT_NE(cef_standin::test::UiThreadId(), cef_standin::test::IoThreadId());
}

TEST_F(RuntimeTest, ContextInitializedRunsOnceFromTheLoopOnTheUiThread) {
  // CefInitialize must not make the call itself; it comes only once messages are pumped.
  EXPECT_EQ(0, app_->context_initialized.load());
  ASSERT_TRUE(PumpUntil("app_->context_initialized.load() > 0",
                        [this](Seen& seen) { return seen(app_->context_initialized.load()) > 0; }));
  EXPECT_TRUE(app_->context_initialized_on_ui);
  // The condition never holds, so this pumps for the full 50 ms and its result is ignored. A wrong
  // second call would get its chance to run before the count is checked again.
  PumpUntil(
      "nothing (messages pumped for 50 ms)", [] { return false; }, 50);
  EXPECT_EQ(1, app_->context_initialized.load());
}

TEST_F(RuntimeTest, CurrentlyOnIsTrueOnlyOnTheNamedThread) {
  EXPECT_TRUE(CefCurrentlyOn(TID_UI));
  EXPECT_FALSE(CefCurrentlyOn(TID_IO));
  // -1 means that the task has not answered yet; its answers lie between 0 and 7.
  std::atomic<int> io_answers{-1};
  // Each thread check has its own bit: 1 for IO, 2 for UI, 4 for FILE. The expected 1 thus means
  // IO alone, while 3 would mean that the thread also passes for the UI thread. The unary plus
  // turns the lambda into a plain function pointer, which base::Bind accepts.
  ASSERT_TRUE(CefPostTask(TID_IO, base::Bind(
                                      +[](std::atomic<int>* answers) {
                                        *answers = (CefCurrentlyOn(TID_IO) ? 1 : 0) + (CefCurrentlyOn(TID_UI) ? 2 : 0) +
                                                   (CefCurrentlyOn(TID_FILE) ? 4 : 0);
                                      },
                                      &io_answers)));
  ASSERT_TRUE(PumpUntil("io_answers.load() >= 0", [&](Seen& seen) { return seen(io_answers.load()) >= 0; }));
  EXPECT_EQ(1, io_answers.load());
  for (cef_thread_id_t other :
       {TID_DB, TID_FILE, TID_FILE_USER_BLOCKING, TID_PROCESS_LAUNCHER, TID_CACHE, TID_RENDERER})
    EXPECT_FALSE(CefCurrentlyOn(other)) << other;
}

// UI tasks run in posting order, whether posted from the UI or the IO thread.
void PostFromIo(std::vector<int>* order) {
  // Values from 100 up can be told apart from the 0 to 49 posted by the UI thread.
  for (int i = 100; i < 150; ++i)
    CefPostTask(TID_UI, base::Bind(&Append, order, i));
  // Posted last, so the loop ends only after the 50 values before it have been appended.
  CefPostTask(TID_UI, base::Bind(&QuitLoop));
}

TEST_F(RuntimeTest, TasksRunInPostingOrderAcrossThreadsAndTheLoopQuits) {
  std::vector<int> order;
  for (int i = 0; i < 50; ++i)
    ASSERT_TRUE(CefPostTask(TID_UI, base::Bind(&Append, &order, i)));
  // Posted after the 50 UI tasks, so whatever PostFromIo adds must queue behind them, even if the
  // IO thread runs it before the loop starts.
  ASSERT_TRUE(CefPostTask(TID_IO, base::Bind(&PostFromIo, &order)));
  CefRunMessageLoop();
  ASSERT_EQ(100u, order.size());
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(i, order[i]);
    // The second half starts at index 50: order[50] is 100 and order[99] is 149.
    EXPECT_EQ(100 + i, order[50 + i]);
  }
}

TEST_F(RuntimeTest, QuitFromAnotherThreadEndsTheLoop) {
  // The quit may arrive before or after the loop has started, and the loop must end in both cases.
  ASSERT_TRUE(CefPostTask(TID_IO, base::Bind(&QuitLoop)));
  CefRunMessageLoop();   // returns, or the test times out
  CefQuitMessageLoop();  // a quit before the loop runs ends the next run at once
  CefRunMessageLoop();
}

// Leaves one task on each thread that cannot run, then checks that CefShutdown destroys the
// closures and what they hold without calling them.
TEST_F(RuntimeTest, TasksLeftAtShutdownAreReleasedUnrunAndLaterPostsFail) {
  std::atomic<bool> io_arg_destroyed{false}, ui_arg_destroyed{false}, late_arg_destroyed{false};
  std::atomic<int> runs{0};
  // A delay of one hour keeps this task in the IO queue until shutdown.
  ASSERT_TRUE(
      CefPostDelayedTask(TID_IO, base::Bind(&Tracked::Touch, new Tracked(&io_arg_destroyed), &runs), 3600 * 1000));
  // Due at once, but nothing pumps the UI thread in this test, so it stays queued as well.
  ASSERT_TRUE(CefPostTask(TID_UI, base::Bind(&Tracked::Touch, new Tracked(&ui_arg_destroyed), &runs)));
  EXPECT_GT(LiveObjectCount("queued_task"), 0);
  EXPECT_FALSE(io_arg_destroyed || ui_arg_destroyed);

  CefShutdown();
  EXPECT_TRUE(io_arg_destroyed);
  EXPECT_TRUE(ui_arg_destroyed);
  EXPECT_EQ(0, runs.load());
  EXPECT_EQ(0, LiveObjectCount("queued_task"));
  // Zero stands for no IO thread.
  EXPECT_EQ(0u, cef_standin::test::IoThreadId());

  EXPECT_FALSE(CefPostTask(TID_UI, base::Bind(&Tracked::Touch, new Tracked(&late_arg_destroyed), &runs)));
  // A refused post must still release the closure; otherwise its Tracked object would leak.
  EXPECT_TRUE(late_arg_destroyed);
  EXPECT_FALSE(CefCurrentlyOn(TID_UI));
}

// ShowBox blocks the UI thread in the message box's own loop. CloseBox can run only if that loop
// also dispatches UI tasks, so the test would hang if it did not.
TEST_F(RuntimeTest, UiTasksKeepRunningInsideAModalLoop) {
  const wchar_t kTitle[] = L"standin-modal-test";
  std::atomic<bool> box_open{false}, closed_from_task{false}, box_returned{false};
  struct Steps {
    // Sets the open flag just before the box and clears it just after, which lets CloseBox prove
    // that it ran in between. The quit at the end releases the outer CefRunMessageLoop.
    static void ShowBox(const wchar_t* title, std::atomic<bool>* open, std::atomic<bool>* returned) {
      *open = true;
      MessageBoxW(nullptr, L"closed by a posted task", title, MB_OK);
      *open = false;
      *returned = true;
      CefQuitMessageLoop();
    }
    static void CloseBox(const wchar_t* title, std::atomic<bool>* open, std::atomic<bool>* closed) {
      // "#32770" is the window class of Windows dialogs, message boxes included. The title, which
      // the other message box test does not share, picks out this one.
      HWND box = FindWindowW(L"#32770", title);
      if (!box) {  // not shown yet: look again shortly
        // Posts itself again instead of waiting here, because a wait would block the thread that
        // has to show the box.
        CefPostDelayedTask(TID_UI, base::Bind(&CloseBox, title, open, closed), 10);
        return;
      }
      *closed = open->load();  // true only while ShowBox is inside MessageBoxW
      // Has the effect of pressing OK. Posting returns at once, so this task finishes before the
      // box handles the message.
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
  };
  ASSERT_TRUE(CefPostTask(TID_UI, base::Bind(&Steps::ShowBox, kTitle, &box_open, &box_returned)));
  ASSERT_TRUE(CefPostTask(TID_UI, base::Bind(&Steps::CloseBox, kTitle, &box_open, &closed_from_task)));
  CefRunMessageLoop();
  EXPECT_TRUE(box_returned);
  EXPECT_TRUE(closed_from_task);
}

// A dialog's loop that ends on a message sent from another thread takes the next posted message
// off the queue without dispatching it: here, the wake of a UI task. Later tasks must still run.
TEST_F(RuntimeTest, UiTasksRunAfterADialogsEndingLoopSwallowedTheirWake) {
  const wchar_t kTitle[] = L"standin-swallowing-dialog";
  // Turns true once HoldUiThread is running, which is the signal for the helper thread to go on.
  std::atomic<bool> held{false};
  std::atomic<int> ran{0};
  struct Steps {
    static void HoldUiThread(std::atomic<bool>* held) {
      *held = true;
      // Long enough for the helper thread to post the Count task and send the ending message
      // before the UI thread looks at its queue again.
      Sleep(300);  // busy, as a long handler: the wake and the ending message queue up meanwhile
    }
    static void Count(std::atomic<int>* ran) { ++*ran; }
  };
  // A second thread is needed because the test's own thread is the UI thread and sits in
  // MessageBoxW. The lambda uses the test's locals by reference, which holds because the thread is
  // joined before they go.
  std::thread hand([&] {
    HWND box = nullptr;
    ASSERT_TRUE(test_support::WaitFor("the box", [&] { return (box = FindWindowW(L"#32770", kTitle)) != nullptr; }));
    CefPostTask(TID_UI, base::Bind(&Steps::HoldUiThread, &held));
    // Posting earlier could let the UI thread run Count at once, and the wake would not be pending
    // when the box ends.
    ASSERT_TRUE(test_support::WaitFor("the UI thread held", [&] { return held.load(); }));
    CefPostTask(TID_UI, base::Bind(&Steps::Count, &ran));  // its wake waits behind the held task
    // Sent, not posted: a sent message overtakes the posted ones, so the box ends with the wake
    // still in the queue. The call returns once the UI thread has handled it.
    SendMessageW(box, WM_COMMAND, IDOK, 0);                // ends the box as the loop goes on
  });
  // Blocks until the helper thread ends the box, and dispatches the UI tasks meanwhile.
  MessageBoxW(nullptr, L"ended by a sent message", kTitle, MB_OK);
  hand.join();
  CefPostTask(TID_UI, base::Bind(&Steps::Count, &ran));
  // Two runs are expected: the task whose wake was taken and the one just posted. If the runtime
  // still believed a wake was on its way, neither would run.
  EXPECT_TRUE(
      test_support::PumpUntil("both tasks to run", [&](test_support::Seen& seen) { return seen(ran.load()) == 2; }));
}

// CPU time of the whole process, kernel plus user, over its threads. Each FILETIME comes as two
// 32-bit halves that are joined into one count of 100 ns units.
ULONGLONG ProcessCpuTime100ns() {
  FILETIME creation, exit, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
  auto value = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  return value(kernel) + value(user);
}

TEST_F(RuntimeTest, IdleLoopUsesNoCpu) {
  // Lets the start-up work finish first, so that it is not counted as use by the idle loop.
  PumpUntil("app_->context_initialized.load() > 0",
            [this](Seen& seen) { return seen(app_->context_initialized.load()) > 0; });
  ULONGLONG before = ProcessCpuTime100ns();
  // Idleness is what is measured, so this waits a fixed second.
  ASSERT_TRUE(CefPostDelayedTask(TID_UI, base::Bind(&QuitLoop), 1000));
  CefRunMessageLoop();
  // 10,000 units of 100 ns make one millisecond. A difference of 300,000 is 30 ms and passes; a
  // loop that spins would come close to 1,000 ms.
  ULONGLONG used_ms = (ProcessCpuTime100ns() - before) / 10000;
  EXPECT_LT(used_ms, 100u) << "the idle loop used " << used_ms << " ms of CPU in one second";
}

TEST_F(RuntimeTest, TaskRunnersPostToTheirThread) {
  CefRefPtr<CefTaskRunner> ui = CefTaskRunner::GetForCurrentThread();
  CefRefPtr<CefTaskRunner> io = CefTaskRunner::GetForThread(TID_IO);
  ASSERT_TRUE(ui && io);
  EXPECT_TRUE(ui->BelongsToThread(TID_UI));
  EXPECT_TRUE(ui->BelongsToCurrentThread());
  EXPECT_FALSE(io->BelongsToCurrentThread());
  // A runner fetched separately for the same thread must count as the same.
  EXPECT_TRUE(ui->IsSame(CefTaskRunner::GetForThread(TID_UI)));
  EXPECT_FALSE(ui->IsSame(io));
  // This runtime offers no runner for the FILE thread, so the result is null.
  EXPECT_FALSE(CefTaskRunner::GetForThread(TID_FILE));
  std::atomic<bool> ran_on_io{false};
  // PostTask takes a CefTask, so the closure is wrapped in one. The flag turns true only on the IO
  // thread; a task run elsewhere would leave it false and the wait below would time out.
  ASSERT_TRUE(io->PostTask(CefCreateClosureTask(base::Bind(
      +[](std::atomic<bool>* ran) { *ran = CefCurrentlyOn(TID_IO); }, &ran_on_io))));
  EXPECT_TRUE(PumpUntil("the task on the IO thread", [&] { return ran_on_io.load(); }));
}

TEST_F(RuntimeTest, OsModalLoopFlagIsRecorded) {
  CefSetOSModalLoop(true);
  EXPECT_TRUE(cef_standin::test::OSModalLoop());
  CefSetOSModalLoop(false);
  EXPECT_FALSE(cef_standin::test::OSModalLoop());
  auto history = cef_standin::test::OSModalLoopHistory();
  // The history may hold calls from earlier tests, so only its last two entries are compared:
  // true, then false.
  ASSERT_GE(history.size(), 2u);
  EXPECT_TRUE(history[history.size() - 2]);
  EXPECT_FALSE(history.back());
}

class CompletionFlag : public CefCompletionCallback {
 public:
  // Changes the initial -1 to 1 on the IO thread and to 0 on another one, so one value tells both
  // that the callback came and where.
  void OnComplete() override { on_io = CefCurrentlyOn(TID_IO) ? 1 : 0; }
  std::atomic<int> on_io{-1};

 private:
  IMPLEMENT_REFCOUNTING(CompletionFlag);
};

// Overrides nothing, since the test only compares its address with what GetHandler returns.
class SharedHandler : public CefRequestContextHandler {
  IMPLEMENT_REFCOUNTING(SharedHandler);
};

TEST_F(RuntimeTest, CookieManagersAndRequestContexts) {
  CefRefPtr<CompletionFlag> done = new CompletionFlag();
  CefRefPtr<CefCookieManager> global = CefCookieManager::GetGlobalManager(nullptr);
  ASSERT_TRUE(global);
  EXPECT_EQ(global.get(), CefCookieManager::GetGlobalManager(nullptr).get());
  // The recorded calls add up over the tests in a process, so the test looks for one more than
  // before.
  size_t calls_before = cef_standin::test::SupportedSchemesCalls().size();
  global->SetSupportedSchemes(std::vector<CefString>(), done);
  auto calls = cef_standin::test::SupportedSchemesCalls();
  ASSERT_EQ(calls_before + 1, calls.size());
  EXPECT_TRUE(calls.back().empty());
  ASSERT_TRUE(PumpUntil("done->on_io.load() >= 0", [&](Seen& seen) { return seen(done->on_io.load()) >= 0; }));
  EXPECT_EQ(1, done->on_io.load());

  CefRefPtr<CefCookieManager> own = CefCookieManager::CreateManager("cookie", true, nullptr);
  ASSERT_TRUE(own);
  auto managers = cef_standin::test::CreatedCookieManagers();
  ASSERT_FALSE(managers.empty());
  EXPECT_EQ("cookie", managers.back().path);
  EXPECT_TRUE(managers.back().persist_session_cookies);
  // The path was given as the relative "cookie". The colon and backslash show that it was resolved
  // to a full path on a drive, while the path record above keeps the text as given.
  EXPECT_NE(std::string::npos, managers.back().resolved_path.find(":\\"));

  CefRefPtr<CefRequestContext> global_context = CefRequestContext::GetGlobalContext();
  CefRefPtr<CefRequestContextHandler> handler = new SharedHandler();
  // Built from an existing context, this one shares its storage and cookie manager but is an
  // object of its own with its own handler. That is why IsSharingWith is true while IsSame is
  // false.
  CefRefPtr<CefRequestContext> shared = CefRequestContext::CreateContext(global_context, handler);
  ASSERT_TRUE(global_context && shared);
  EXPECT_TRUE(global_context->IsGlobal());
  EXPECT_FALSE(shared->IsGlobal());
  EXPECT_TRUE(shared->IsSharingWith(global_context));
  EXPECT_FALSE(shared->IsSame(global_context));
  EXPECT_EQ(handler.get(), shared->GetHandler().get());
  EXPECT_EQ(global.get(), shared->GetDefaultCookieManager(nullptr).get());
  // A context built from settings instead of another context gets storage of its own.
  CefRequestContextSettings separate_settings;
  CefRefPtr<CefRequestContext> separate = CefRequestContext::CreateContext(separate_settings, nullptr);
  EXPECT_FALSE(separate->IsSharingWith(global_context));
}

class CookieCounter : public CefCookieVisitor {
 public:
  // Returning true goes on to the next cookie, and deleteCookie is left alone so that the visit
  // removes nothing. The separator after each name makes a second match visible in the result.
  bool Visit(const CefCookie& cookie, int count, int total, bool& deleteCookie) override {
    names += CefString(&cookie.name).ToString() + ";";
    return true;
  }
  std::string names;

 private:
  IMPLEMENT_REFCOUNTING(CookieCounter);
};

TEST_F(RuntimeTest, CookiesSetVisitAndDelete) {
  CefRefPtr<CefCookieManager> manager = CefCookieManager::CreateManager("", false, nullptr);
  CefCookie cookie;
  CefString(&cookie.name) = "session";
  CefString(&cookie.value) = "42";
  ASSERT_TRUE(manager->SetCookie("http://127.0.0.1:8765/account/Login", cookie, nullptr));
  // A malformed URL is refused by the return value at once, without waiting for the IO thread.
  EXPECT_FALSE(manager->SetCookie("not a url", cookie, nullptr));

  CefRefPtr<CookieCounter> matching = new CookieCounter();
  CefRefPtr<CookieCounter> other_host = new CookieCounter();
  std::atomic<bool> visited{false};
  // Work on the IO thread runs in order, so a task posted after the visits sees them done.
  manager->VisitUrlCookies("http://127.0.0.1:8765/orders", true, matching);
  manager->VisitUrlCookies("http://example.com/", true, other_host);
  CefPostTask(TID_IO, base::Bind(
                          +[](std::atomic<bool>* flag) { *flag = true; }, &visited));
  ASSERT_TRUE(PumpUntil("the cookie visit", [&] { return visited.load(); }));
  // The names are plain strings written by the visits, so they are read only after the flag has
  // been seen.
  EXPECT_EQ("session;", matching->names);
  EXPECT_EQ("", other_host->names);
}

// The names a visit of one URL saw, sorted (the engine keeps its own order).
class SortedNames : public CefCookieVisitor {
 public:
  // Sorts after each addition, so the list can be compared directly. Seeing host_only and then
  // domain gives {domain, host_only}.
  bool Visit(const CefCookie& cookie, int count, int total, bool& deleteCookie) override {
    names.push_back(CefString(&cookie.name).ToString());
    std::sort(names.begin(), names.end());
    return true;
  }
  std::vector<std::string> names;

 private:
  IMPLEMENT_REFCOUNTING(SortedNames);
};

TEST_F(RuntimeTest, CookiesMatchAUrlByHostPathAndFlags) {
  // Bit values, so that one number in the table could carry both flags.
  enum CookieFlags { kPlain = 0, kSecure = 1, kHttpOnly = 2 };
  struct SetCase {
    const char* url;
    const char* name;
    const char* domain;
    const char* path;
    int flags;
  };
  // The cookies differ in what limits them. host_only belongs to one host, domain also covers the
  // hosts under example.com but only below /orders, secure needs https, and http_only appears only
  // when the visit asks for it.
  const SetCase kCookies[] = {
      {"http://shop.example.com/", "host_only", "", "/", kPlain},
      {"http://shop.example.com/", "domain", ".example.com", "/orders", kPlain},
      {"https://shop.example.com/", "secure", "", "/", kSecure},
      {"http://shop.example.com/", "http_only", "", "/", kHttpOnly},
  };
  CefRefPtr<CefCookieManager> manager = CefCookieManager::CreateManager("", false, nullptr);
  for (const SetCase& c : kCookies) {
    CefCookie cookie;
    CefString(&cookie.name) = c.name;
    CefString(&cookie.value) = "1";
    CefString(&cookie.domain) = c.domain;
    CefString(&cookie.path) = c.path;
    cookie.secure = (c.flags & kSecure) != 0;
    cookie.httponly = (c.flags & kHttpOnly) != 0;
    ASSERT_TRUE(manager->SetCookie(c.url, cookie, nullptr)) << c.name;
  }

  enum HttpOnlyCookies { kWithoutHttpOnly, kWithHttpOnly };
  struct VisitCase {
    const char* url;
    HttpOnlyCookies http_only;
    std::vector<std::string> expected;
  };
  // The expected names must be listed in sorted order. In the second case host case, port, query
  // and fragment do not count, and /orders/7 lies below /orders, so domain matches. /ordersX does
  // not match, because the path must end or go on with a slash there. badexample.com fails because
  // a domain match needs a dot before the suffix, and in the last case example.com is not at the
  // end of the host.
  const VisitCase kVisits[] = {
      {"http://shop.example.com/", kWithHttpOnly, {"host_only", "http_only"}},
      {"http://SHOP.Example.com:80/orders/7?x#y", kWithHttpOnly, {"domain", "host_only", "http_only"}},
      {"http://shop.example.com/a/../orders", kWithHttpOnly, {"domain", "host_only", "http_only"}},  // as a browser
      {"http://shop.example.com/orders", kWithoutHttpOnly, {"domain", "host_only"}},
      {"https://shop.example.com/", kWithHttpOnly, {"host_only", "http_only", "secure"}},
      {"http://example.com/orders", kWithHttpOnly, {"domain"}},
      {"http://other.example.com/ordersX", kWithHttpOnly, {}},
      {"http://badexample.com/orders", kWithHttpOnly, {}},
      {"http://shop.example.com.evil/orders", kWithHttpOnly, {}},
  };
  // One visitor per row of kVisits, at the same index, so the loop at the end can pair results
  // with expectations.
  std::vector<CefRefPtr<SortedNames> > seen;
  for (const VisitCase& c : kVisits) {
    seen.push_back(new SortedNames());
    ASSERT_TRUE(manager->VisitUrlCookies(c.url, c.http_only == kWithHttpOnly, seen.back())) << c.url;
  }
  EXPECT_FALSE(manager->VisitUrlCookies("not a url", true, new SortedNames()));
  // Work on the IO thread runs in order, so a task posted after the visits sees them done.
  std::atomic<bool> visited{false};
  // Since it queues behind the visits, this task marks them as finished even where no cookie
  // matched and Visit was never called.
  CefPostTask(TID_IO, base::Bind(
                          +[](std::atomic<bool>* flag) { *flag = true; }, &visited));
  ASSERT_TRUE(PumpUntil("the cookie visit", [&] { return visited.load(); }));
  for (size_t i = 0; i < seen.size(); ++i)
    EXPECT_EQ(kVisits[i].expected, seen[i]->names) << kVisits[i].url;
}

struct InitFailureCase {
  const char* name;
  // A function pointer is enough, because the lambdas in the table capture nothing.
  void (*spoil)(CefSettings* settings);
};

TEST(RuntimeInitTest, UnusableSettingsAndInjectedFaultsFailInitialize) {
  const InitFailureCase cases[] = {
      {"locale with a space", [](CefSettings* s) { CefString(&s->locale) = "zh CN"; }},
      {"one-letter locale", [](CefSettings* s) { CefString(&s->locale) = "z"; }},
      {"locale with bad subtag", [](CefSettings* s) { CefString(&s->locale) = "zh-\xE4\xB8\xAD"; }},
      {"unknown log severity", [](CefSettings* s) { s->log_severity = static_cast<cef_log_severity_t>(7); }},
      {"multi-threaded loop", [](CefSettings* s) { s->multi_threaded_message_loop = 1; }},
      {"wrong structure size", [](CefSettings* s) { s->size = 4; }},
      {"debugging port out of range", [](CefSettings* s) { s->remote_debugging_port = 80; }},
  };
  CefMainArgs args(GetModuleHandleW(nullptr));
  for (const InitFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from fresh settings with a single change, so a refusal can be put down to
    // that change. The successful call further down shows that the unchanged settings are
    // accepted.
    CefSettings settings = TestSettings();
    c.spoil(&settings);
    EXPECT_FALSE(CefInitialize(args, settings, nullptr, nullptr));
    // A refused call must leave no half-started runtime, or the next case would fail for the wrong
    // reason.
    EXPECT_FALSE(cef_standin::test::IsInitialized());
    EXPECT_FALSE(CefCurrentlyOn(TID_UI));
  }
  cef_standin::test::FailNextInitialize();
  EXPECT_FALSE(CefInitialize(args, TestSettings(), nullptr, nullptr));
  ASSERT_TRUE(CefInitialize(args, TestSettings(), nullptr, nullptr));   // the fault was used up
  EXPECT_FALSE(CefInitialize(args, TestSettings(), nullptr, nullptr));  // already initialised
  // Needed even though the last call failed: the one before it succeeded and its runtime is still
  // up.
  CefShutdown();
}

TEST(RuntimeInitTest, SeveralInitializeShutdownCyclesLeaveNothingBehind) {
  // Called before the count is taken, so an object created by this call and kept for the process
  // is not mistaken for a leak.
  CefCommandLine::GetGlobalCommandLine();
  int live_before = LiveObjectCount("");
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    CefRefPtr<TestApp> app = new TestApp();
    ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), TestSettings(), app, nullptr));
    EXPECT_TRUE(CefCookieManager::GetGlobalManager(nullptr));
    // Pumps until the callback has come, so each cycle covers a runtime that has really run. The
    // count starts at zero again because every cycle has its own app.
    EXPECT_TRUE(PumpUntil("app->context_initialized.load() == 1",
                          [&](Seen& seen) { return seen(app->context_initialized.load()) == 1; }));
    CefShutdown();
    // After shutdown the global objects must be gone and not be created anew on request.
    EXPECT_FALSE(CefCookieManager::GetGlobalManager(nullptr));
    EXPECT_FALSE(CefRequestContext::GetGlobalContext());
  }
  // By now the app of each cycle is released too, so the count has to be back at its starting
  // value.
  EXPECT_EQ(live_before, LiveObjectCount(""));
}

TEST(RuntimeInitTest, ShutdownRecordsTheTopLevelWindowsThatStillExist) {
  // Removes what earlier shutdowns recorded; the false result below confirms that no record is
  // left.
  cef_standin::test::ClearRecords();
  EXPECT_FALSE(cef_standin::test::WindowsAtShutdown(nullptr));
  CefRefPtr<TestApp> app = new TestApp();
  ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), TestSettings(), app, nullptr));
  HWND hidden = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);  // Never shown: still recorded.
  CefShutdown();
  // Destroyed only after CefShutdown, so the window still existed when the record was made.
  DestroyWindow(hidden);
  std::vector<std::string> classes;
  ASSERT_TRUE(cef_standin::test::WindowsAtShutdown(&classes));
  // Class names are compared without regard to case, since Windows may report "Static" for a
  // window created as "STATIC". Other windows may be listed too, so the test searches instead of
  // comparing the whole list.
  EXPECT_NE(std::find_if(classes.begin(), classes.end(),
                         [](const std::string& name) { return _stricmp(name.c_str(), "Static") == 0; }),
            classes.end());
}

TEST(RuntimeInitTest, SandboxLibraryMakesTheExecutableExportItsFunctions) {
  // Using the library's functions makes the linker take it into this executable.
  void* info = cef_sandbox_info_create();
  EXPECT_NE(nullptr, info);
  cef_sandbox_info_destroy(info);
  // The module handle of the program itself, so the lookups below search the executable's own
  // export table, not that of a DLL.
  HMODULE self = GetModuleHandleW(nullptr);
  EXPECT_NE(nullptr, reinterpret_cast<void*>(GetProcAddress(self, "IsSandboxedProcess")));
  EXPECT_NE(nullptr, reinterpret_cast<void*>(GetProcAddress(self, "GetHandleVerifier")));
}

}  // namespace
}  // namespace cef_standin_test
