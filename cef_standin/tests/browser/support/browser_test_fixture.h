// Each browser test runs inside an initialised runtime on this thread (the
// UI thread) with a local HTTP server, and checks afterwards that nothing
// is left: no browser, no window, no reference held by the runtime, no
// client of the test alive.
#ifndef CEF_STANDIN_TESTS_BROWSER_SUPPORT_BROWSER_TEST_FIXTURE_H_
#define CEF_STANDIN_TESTS_BROWSER_SUPPORT_BROWSER_TEST_FIXTURE_H_
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "browser_host_frame.h"
#include "browser_recording_client.h"
#include "cef_standin/browser_test_api.h"
#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "local_http_server.h"
#include "tests/support/wait.h"

namespace browser_tests {

// The shared waits (tests/support/wait.h): each says what it waited for when it times out.
using test_support::PumpUntil;
using test_support::Seen;
using test_support::WaitFor;

class BrowserTestFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A child-window info for a browser inside |parent|.
  static CefWindowInfo ChildInfo(HWND parent, int width = 640, int height = 480);

  // How long a browser's first load may take, from its creation.
  static constexpr DWORD kFirstLoadTimeout = 15000;
  // Creates a browser for |client| in |frame| showing |url|, gives it to the frame, and waits
  // for its first load to end. Null, with the failure recorded, when the browser never came;
  // a load that never ended is recorded too.
  CefRefPtr<CefBrowser> CreateLoadedBrowser(HostFrame& frame,
                                            CefRefPtr<RecordingClient> client,
                                            const std::string& url,
                                            CefRefPtr<CefRequestContext> context = nullptr,
                                            const CefBrowserSettings& settings = CefBrowserSettings());

  test_server::LocalHttpServer& server() { return server_; }
  // Closes every live browser (forced) and waits until they are gone.
  void CloseAllBrowsers();
  // Waits until the tasks queued now on the IO and UI threads have run.
  void DrainRuntimeTasks();

  // Extra settings for CefInitialize, set before SetUp runs.
  CefSettings settings_;

 private:
  test_server::LocalHttpServer server_;
  bool initialized_ = false;
};

}  // namespace browser_tests

#endif  // CEF_STANDIN_TESTS_BROWSER_SUPPORT_BROWSER_TEST_FIXTURE_H_
