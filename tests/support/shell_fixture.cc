#include "tests/support/shell_fixture.h"

#include <cstdlib>

#include "cef_standin/browser_test_api.h"

void ShellFixture::SetUp() {
  wchar_t current[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  previous_folder_ = current;
  working_folder_ = test_support::MakeTempFolder(L"shell");
  SetCurrentDirectoryW(working_folder_.c_str());
  app_ = new ClientApp;
  CefMainArgs args(GetModuleHandleW(nullptr));
  ASSERT_LT(CefExecuteProcess(args, app_.get(), nullptr), 0);
  context_ = std::make_unique<AppContextImpl>(nullptr, /*quit_on_last_window=*/true);
  CefSettings settings;
  context_->FillSettings(settings);
  loop_ = std::make_unique<RecordingUiMessageLoop>();
  initialized_ = context_->Initialize(args, settings, app_.get(), nullptr);
  ASSERT_TRUE(initialized_);
}

void ShellFixture::TearDown() {
  if (initialized_) {
    // A test that failed half-way may leave frames open: destroy them, so the runtime sees every
    // browser gone before it shuts down.
    for (HWND hwnd : test_support::TopLevelWindowsOf(GetCurrentProcessId())) {
      wchar_t name[64] = {};
      GetClassNameW(hwnd, name, 64);
      if (std::wstring(name) == L"CEFCLIENT")
        DestroyWindow(hwnd);
    }
    EXPECT_TRUE(PumpUntil([] { return cef_standin::browser_test::Browsers().empty(); }))
        << "browsers still alive after their frames were destroyed";
    ASSERT_TRUE(test_support::FlushUiTasks());
    context_->Shutdown();
  }
  initialized_ = false;
  loop_.reset();
  context_.reset();
  app_ = nullptr;
  SetCurrentDirectoryW(previous_folder_.c_str());
  test_support::RemoveTree(working_folder_);
}

std::string ShellFixture::ServiceUrl() {
  return test_support::ServiceUrl();
}
