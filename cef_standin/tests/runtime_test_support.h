// Shared pieces of the runtime tests: an initialised runtime per test, and
// the shared waits.
#ifndef CEF_STANDIN_TESTS_RUNTIME_TEST_SUPPORT_H_
#define CEF_STANDIN_TESTS_RUNTIME_TEST_SUPPORT_H_

#include <windows.h>

#include <atomic>

#include <gtest/gtest.h>

#include "cef_standin/test_api.h"
#include "include/cef_app.h"
#include "tests/support/wait.h"

namespace cef_standin_test {

// The shared waits (tests/support/wait.h): each says what it waited for when it times out.
using test_support::PumpUntil;
using test_support::Seen;

// The application of the tests: appends a switch, registers "client" and
// counts OnContextInitialized calls.
class TestApp : public CefApp, public CefBrowserProcessHandler {
 public:
  void OnBeforeCommandLineProcessing(const CefString& process_type, CefRefPtr<CefCommandLine> command_line) override {
    command_line->AppendSwitch("no-proxy-server");
  }
  void OnRegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar> registrar) override {
    registrar->AddCustomScheme("client", true, false, false);
    second_registration = registrar->AddCustomScheme("CLIENT", false, true, false);
    invalid_registration = registrar->AddCustomScheme("1bad scheme", true, false, false);
    saved_registrar = registrar;
  }
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }
  void OnContextInitialized() override {
    context_initialized_on_ui = CefCurrentlyOn(TID_UI);
    ++context_initialized;
  }

  bool second_registration = true;
  bool invalid_registration = true;
  CefRefPtr<CefSchemeRegistrar> saved_registrar;
  std::atomic<int> context_initialized{0};
  bool context_initialized_on_ui = false;

 private:
  IMPLEMENT_REFCOUNTING(TestApp);
};

inline CefSettings TestSettings() {
  CefSettings settings;
  CefString(&settings.locale) = "zh-CN";
  settings.log_severity = LOGSEVERITY_DISABLE;
  settings.background_color = 0xFFFFFFFF;
  return settings;
}

// Each test runs between CefInitialize and CefShutdown and leaves no
// runtime object behind.
class RuntimeTest : public testing::Test {
 protected:
  void SetUp() override {
    // The runtime keeps the process's command line; make it exist before counting.
    CefCommandLine::GetGlobalCommandLine();
    live_before_ = cef_standin::test::LiveObjectCount("");
    app_ = new TestApp();
    ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), TestSettings(), app_, nullptr));
  }

  void TearDown() override {
    if (cef_standin::test::IsInitialized())
      CefShutdown();
    app_ = nullptr;
    EXPECT_EQ(live_before_, cef_standin::test::LiveObjectCount(""));
  }

  CefRefPtr<TestApp> app_;
  int live_before_ = 0;
};

}  // namespace cef_standin_test

#endif  // CEF_STANDIN_TESTS_RUNTIME_TEST_SUPPORT_H_
