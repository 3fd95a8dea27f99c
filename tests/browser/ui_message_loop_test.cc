#include "src/browser/cef_ui_message_loop.h"

#include <gtest/gtest.h>

#include <thread>

#include "include/base/cef_bind.h"
#include "include/cef_app.h"
#include "include/wrapper/cef_closure_task.h"
#include "tests/support/runtime_fixture.h"

namespace {

TEST(UiMessageLoopTest, ProcessWideRecordFollowsTheInstanceLife) {
  EXPECT_EQ(UiMessageLoop::Get(), nullptr);
  {
    CefUiMessageLoop loop;
    EXPECT_EQ(UiMessageLoop::Get(), &loop);
  }
  EXPECT_EQ(UiMessageLoop::Get(), nullptr);
}

class UiMessageLoopRuntimeTest : public RuntimeFixture {};

TEST_F(UiMessageLoopRuntimeTest, RunReturnsZeroAfterQuit) {
  // Unretained: the fixture's loop outlives the Run() that the posted Quit ends.
  loop().PostCallback(base::Bind(&UiMessageLoop::Quit, base::Unretained(&loop())));
  EXPECT_EQ(loop().Run(), 0);
}

TEST_F(UiMessageLoopRuntimeTest, IsUiThreadOnlyOnTheMainThread) {
  EXPECT_TRUE(loop().IsUiThread());
  bool io_answer = true;
  CefPostTask(TID_IO, base::Bind(
                          +[](UiMessageLoop* ui_loop, bool* answer) {
                            *answer = ui_loop->IsUiThread();
                            // Unretained: Run() below returns only through this Quit.
                            ui_loop->PostCallback(base::Bind(&UiMessageLoop::Quit, base::Unretained(ui_loop)));
                          },
                          &loop(), &io_answer));
  loop().Run();
  EXPECT_FALSE(io_answer);
}

// A counted object that records on which thread it ran and whether it was still alive.
class Probe : public CefBase {
 public:
  explicit Probe(int* live) : live_(live) { ++*live_; }
  ~Probe() override { --*live_; }
  void Record(DWORD* thread, bool* alive_when_run) {
    *thread = GetCurrentThreadId();
    *alive_when_run = *live_ > 0;
  }

 private:
  int* live_;
  IMPLEMENT_REFCOUNTING(Probe);
};

TEST_F(UiMessageLoopRuntimeTest, CallbackPostedFromIoThreadRunsOnUiThreadWithArgumentsAlive) {
  int live = 0;
  DWORD ran_on = 0;
  bool alive_when_run = false;
  {
    CefRefPtr<Probe> probe(new Probe(&live));
    CefPostTask(TID_IO, base::Bind(
                            +[](UiMessageLoop* ui_loop, CefRefPtr<Probe> counted, DWORD* thread, bool* alive) {
                              ui_loop->PostCallback(base::Bind(&Probe::Record, counted, thread, alive));
                              // Unretained: Run() below returns only through this Quit.
                              ui_loop->PostCallback(base::Bind(&UiMessageLoop::Quit, base::Unretained(ui_loop)));
                            },
                            &loop(), probe, &ran_on, &alive_when_run));
  }  // Only the posted callbacks hold the probe now.
  loop().Run();
  EXPECT_EQ(ran_on, GetCurrentThreadId());
  EXPECT_TRUE(alive_when_run);
  EXPECT_TRUE(test_support::PumpUntil("every posted callback released",
                                      [&](test_support::Seen& seen) { return seen(live) == 0; }));
}

TEST_F(UiMessageLoopRuntimeTest, IdleLoopUsesNoProcessorTime) {
  // The loop waits one second with nothing to do; idleness is the point, so the wait is fixed.
  std::thread quitter([this] {
    Sleep(1000);
    // Unretained: the loop outlives the thread, joined after Run() returns.
    loop().PostCallback(base::Bind(&UiMessageLoop::Quit, base::Unretained(&loop())));
  });
  FILETIME created, exited, kernel_before, user_before, kernel_after, user_after;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel_before, &user_before);
  loop().Run();
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel_after, &user_after);
  quitter.join();
  auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  const ULONGLONG used_100ns = ticks(kernel_after) - ticks(kernel_before) + ticks(user_after) - ticks(user_before);
  EXPECT_LT(used_100ns, 50u * 10000u);  // Under 50 ms of a 1000 ms wait.
}

}  // namespace
