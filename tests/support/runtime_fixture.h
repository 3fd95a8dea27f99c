#ifndef MORNIX_TESTS_SUPPORT_RUNTIME_FIXTURE_H_
#define MORNIX_TESTS_SUPPORT_RUNTIME_FIXTURE_H_

#include <gtest/gtest.h>

#include <memory>

#include "include/cef_app.h"
#include "src/app/client_app.h"
#include "src/browser/cef_ui_message_loop.h"
#include "tests/support/test_support.h"

// Runs each test inside an initialised runtime on this (the UI) thread, with the program's own
// application object and a main message loop, and shuts the runtime down afterwards.
class RuntimeFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  UiMessageLoop& loop() { return *loop_; }
  CefRefPtr<ClientApp> app() { return app_; }

 private:
  CefRefPtr<ClientApp> app_;
  std::unique_ptr<CefUiMessageLoop> loop_;
  bool initialized_ = false;
};

#endif  // MORNIX_TESTS_SUPPORT_RUNTIME_FIXTURE_H_
