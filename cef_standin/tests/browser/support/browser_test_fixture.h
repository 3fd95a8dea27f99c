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

#include "cef_standin/browser_test_api.h"
#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "local_http_server.h"

namespace browser_tests {

// Pumps this thread's messages until |condition| holds or the deadline
// passes; true when it held.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeout_ms = 10000);
// Looks at |condition| until it holds or the deadline passes, without
// pumping: for any thread, e.g. a person's hand while the UI thread runs a
// modal dialog. True when it held.
bool WaitFor(const std::function<bool()>& condition, DWORD timeout_ms = 10000);

class BrowserTestFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A child-window info for a browser inside |parent|.
  static CefWindowInfo ChildInfo(HWND parent, int width = 640, int height = 480);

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
