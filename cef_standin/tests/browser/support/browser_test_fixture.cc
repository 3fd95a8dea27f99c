#include "browser_test_fixture.h"

#include "browser_recording_client.h"
#include "cef_standin/test_api.h"
#include "include/cef_task.h"

namespace browser_tests {

namespace {

// Looks at |condition| until it holds or |timeout_ms| has passed; between
// looks, |pause| waits for at most the milliseconds it is given.
bool LookUntil(const std::function<bool()>& condition, DWORD timeout_ms, void (*pause)(DWORD)) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  while (!condition()) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline)
      return false;
    pause(static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 50)));
  }
  return true;
}

void PumpFor(DWORD ms) {
  MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

bool PumpUntil(const std::function<bool()>& condition, DWORD timeout_ms) {
  return LookUntil(condition, timeout_ms, &PumpFor);
}

bool WaitFor(const std::function<bool()>& condition, DWORD timeout_ms) {
  // A polling interval: this thread pumps nothing.
  return LookUntil(condition, timeout_ms, [](DWORD ms) { Sleep(std::min<DWORD>(ms, 20)); });
}

void BrowserTestFixture::SetUp() {
  ASSERT_TRUE(server_.Start());
  CefMainArgs args(GetModuleHandleW(nullptr));
  settings_.no_sandbox = true;
  initialized_ = CefInitialize(args, settings_, nullptr, nullptr);
  ASSERT_TRUE(initialized_);
  cef_standin::browser_test::ClearRequests();
}

void BrowserTestFixture::CloseAllBrowsers() {
  for (const auto& info : cef_standin::browser_test::Browsers()) {
    if (info.window)
      DestroyWindow(info.window);
  }
  EXPECT_TRUE(PumpUntil([] { return cef_standin::browser_test::Browsers().empty(); }));
}

namespace {

class FlagTask : public CefTask {
 public:
  FlagTask(cef_thread_id_t next, bool* flag) : next_(next), flag_(flag) {}
  void Execute() override {
    if (next_ == TID_UI)
      CefPostTask(TID_UI, new FlagTask(TID_IO, flag_));  // back on the UI thread
    else
      *flag_ = true;
  }

 private:
  cef_thread_id_t next_;
  bool* flag_;
  IMPLEMENT_REFCOUNTING(FlagTask);
};

}  // namespace

void BrowserTestFixture::DrainRuntimeTasks() {
  // A task through the IO thread and back runs after everything queued
  // before it on both threads.
  bool drained = false;
  ASSERT_TRUE(CefPostTask(TID_IO, new FlagTask(TID_UI, &drained)));
  EXPECT_TRUE(PumpUntil([&drained] { return drained; }));
}

void BrowserTestFixture::TearDown() {
  if (!initialized_)
    return;
  CloseAllBrowsers();
  DrainRuntimeTasks();
  const std::map<std::string, int> counts = cef_standin::browser_test::LiveCounts();
  for (const auto& entry : counts)
    EXPECT_EQ(0, entry.second) << "live " << entry.first;
  CefShutdown();
  EXPECT_EQ(0, RecordingClient::LiveInstances());
  server_.Stop();
}

CefWindowInfo BrowserTestFixture::ChildInfo(HWND parent, int width, int height) {
  CefWindowInfo info;
  RECT rect = {0, 0, width, height};
  info.SetAsChild(parent, rect);
  return CefWindowInfo(info);  // Its copy constructor is explicit.
}

}  // namespace browser_tests
