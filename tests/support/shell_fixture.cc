#include "tests/support/shell_fixture.h"

#include <cstdlib>

#include "cef_standin/browser_test_api.h"
#include "tests/support/window_lookup.h"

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
  hidden_window_ = TempWindowWin::GetWindowHandle();
}

namespace {

// Top-level windows of this process that a finished test must not leave: frames (shown or
// hidden) and dialogs.
std::vector<HWND> LeftoverWindows() {
  std::vector<HWND> leftovers = test_support::Frames();
  for (HWND dialog : test_support::WindowsOfClass(test_support::kDialogClass))
    leftovers.push_back(dialog);
  return leftovers;
}

}  // namespace

void ShellFixture::CloseEveryFrame() {
  for (HWND frame : test_support::Frames())
    PostMessageW(frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil([] { return LeftoverWindows().empty() && cef_standin::browser_test::Browsers().empty(); }))
      << "frames did not close";
}

void ShellFixture::TearDown() {
  if (initialized_) {
    ASSERT_TRUE(test_support::FlushUiTasks());
    // Every later popup and developer-tools frame is made inside it: without it they never open.
    EXPECT_TRUE(IsWindow(hidden_window_) && TempWindowWin::GetWindowHandle() == hidden_window_)
        << "the hidden window that parents popups is gone";
    const std::vector<HWND> leftovers = LeftoverWindows();
    EXPECT_TRUE(leftovers.empty()) << leftovers.size() << " frame or dialog window(s) left behind";
    // Destroy them, so the runtime sees every browser gone before it shuts down.
    for (HWND hwnd : leftovers)
      DestroyWindow(hwnd);
    EXPECT_TRUE(PumpUntil([] { return cef_standin::browser_test::Browsers().empty(); }))
        << "browsers still alive after their frames were destroyed";
    ASSERT_TRUE(test_support::FlushUiTasks());
    EXPECT_EQ(cef_standin::browser_test::LiveCount("held_client"), 0) << "the runtime still holds clients";
    loop_->set_on_quit(nullptr);
    context_->Shutdown();
  }
  initialized_ = false;
  loop_.reset();
  context_.reset();
  app_ = nullptr;
  SetCurrentDirectoryW(previous_folder_.c_str());
  test_support::RemoveTree(working_folder_);
}

int ShellFixture::BrowserIdOf(const CefRefPtr<RootWindowWin>& root) {
  CefRefPtr<CefBrowser> browser = root->GetBrowser();
  return browser ? browser->GetIdentifier() : 0;
}

std::string ShellFixture::ServiceUrl() {
  return test_support::ServiceUrl();
}
