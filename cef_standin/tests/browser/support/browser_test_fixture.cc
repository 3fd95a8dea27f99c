/*
 * Starts the HTTP server and the runtime for a test, helps it open browsers, and takes everything
 * down in an order that exposes leftovers. The test's thread doubles as the UI thread, so waits go
 * through PumpUntil, which lets the runtime work while the condition is checked. Teardown closes
 * the browsers first, then drains tasks that may still hold references, then counts what is alive,
 * and only then shuts the runtime down.
 */
#include "browser_test_fixture.h"

#include "browser_recording_client.h"
#include "cef_standin/test_api.h"
#include "include/cef_task.h"

namespace browser_tests {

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
  EXPECT_TRUE(PumpUntil("every browser to be gone",
                        [](Seen& seen) { return seen(cef_standin::browser_test::Browsers().size()) == 0; }));
}

namespace {

class FlagTask : public CefTask {
 public:
  FlagTask(cef_thread_id_t next, bool* flag) : next_(next), flag_(flag) {}
  void Execute() override {
    // |next_| names the hop still to make. The first task runs on IO with TID_UI and posts a
    // second one to the UI thread; that one has TID_IO and sets the flag. The flag is thus written
    // on the thread that polls it and needs no lock.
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
  EXPECT_TRUE(PumpUntil("a task through the IO and the UI thread", [&drained] { return drained; }));
}

void BrowserTestFixture::TearDown() {
  // GoogleTest calls TearDown even when an assertion in SetUp failed, and there may be no runtime
  // to shut down.
  if (!initialized_)
    return;
  CloseAllBrowsers();
  DrainRuntimeTasks();
  const std::map<std::string, int> counts = cef_standin::browser_test::LiveCounts();
  for (const auto& entry : counts)
    EXPECT_EQ(0, entry.second) << "live " << entry.first;
  CefShutdown();
  // Checked after CefShutdown, when the runtime has let go of its clients.
  EXPECT_EQ(0, RecordingClient::LiveInstances());
  server_.Stop();
}

CefRefPtr<CefBrowser> BrowserTestFixture::CreateLoadedBrowser(HostFrame& frame,
                                                              CefRefPtr<RecordingClient> client,
                                                              const std::string& url,
                                                              CefRefPtr<CefRequestContext> context,
                                                              const CefBrowserSettings& settings) {
  const ULONGLONG started = GetTickCount64();
  EXPECT_TRUE(CefBrowserHost::CreateBrowser(ChildInfo(frame.hwnd()), client.get(), url, settings, context));
  EXPECT_TRUE(PumpUntil(
      "the browser for " + url, [&] { return client->browser() != nullptr; }, kFirstLoadTimeout));
  CefRefPtr<CefBrowser> browser = client->browser();
  frame.set_browser(browser);
  if (!browser)
    return nullptr;
  const ULONGLONG spent = GetTickCount64() - started;
  // Creation and load share one limit: 4000 ms spent on creation leaves 11000. The comparison
  // keeps the unsigned subtraction from wrapping when the limit is already used up.
  const DWORD left = spent < kFirstLoadTimeout ? static_cast<DWORD>(kFirstLoadTimeout - spent) : 0;
  EXPECT_TRUE(cef_standin::browser_test::WaitForLoads(browser->GetIdentifier(), 1, left))
      << "the first load of " << url << " did not end within " << kFirstLoadTimeout << " ms";
  return browser;
}

CefWindowInfo BrowserTestFixture::ChildInfo(HWND parent, int width, int height) {
  CefWindowInfo info;
  RECT rect = {0, 0, width, height};
  info.SetAsChild(parent, rect);
  return CefWindowInfo(info);  // Its copy constructor is explicit.
}

}  // namespace browser_tests
