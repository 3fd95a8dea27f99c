/*
 * Starts the CEF runtime before each test and, if that succeeded, shuts it down before the loop
 * and application are released.
 */
#include "tests/support/runtime_fixture.h"

#include "cef_standin/test_api.h"

void RuntimeFixture::SetUp() {
  cef_standin::test::ClearRecords();
  app_ = new ClientApp;
  CefMainArgs args(GetModuleHandleW(nullptr));
  ASSERT_LT(CefExecuteProcess(args, app_.get(), nullptr), 0);  // The browser process.
  loop_ = std::make_unique<CefUiMessageLoop>();
  CefSettings settings;
  settings.log_severity = LOGSEVERITY_DISABLE;
  initialized_ = CefInitialize(args, settings, app_.get(), nullptr);
  ASSERT_TRUE(initialized_);
}

void RuntimeFixture::TearDown() {
  // GoogleTest calls TearDown even after a fatal failure in SetUp.
  if (initialized_)
    CefShutdown();
  initialized_ = false;
  loop_.reset();
  app_ = nullptr;
}
