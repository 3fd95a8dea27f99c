#include "tests/support/shell_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "cef_standin/browser_test_api.h"
#include "tests/support/window_lookup.h"

std::wstring ShellFixture::documents_folder_;

namespace {

// Set while a test's runtime is up: a tear-down that failed before shutting it down leaves it set.
bool g_runtime_left_running = false;

// A runtime left running keeps its threads, and the process's exit path would wait on them until
// the test's time limit. Once the results are printed, such a process ends at once, failed.
class EndWhenTheRuntimeWasLeftRunning : public ::testing::EmptyTestEventListener {
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    if (!g_runtime_left_running)
      return;
    std::fprintf(stderr, "A failed test left the runtime running: the process ends without its exit path.\n");
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), 1);
  }
};

const bool kEnderListens = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new EndWhenTheRuntimeWasLeftRunning);
  return true;
}();

}  // namespace

HRESULT ShellFixture::LookUpTestDocumentsFolder(wchar_t* folder) {
  if (documents_folder_.empty() || documents_folder_.size() >= MAX_PATH)
    return E_FAIL;
  wcscpy(folder, documents_folder_.c_str());
  return S_OK;
}

void ShellFixture::SetUp() {
  wchar_t current[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  previous_folder_ = current;
  working_folder_ = test_support::MakeTempFolder(L"shell");
  SetCurrentDirectoryW(working_folder_.c_str());
  documents_folder_ = working_folder_ + L"\\Documents";
  CreateDirectoryW(documents_folder_.c_str(), nullptr);
  app_ = new ClientApp;
  CefMainArgs args(GetModuleHandleW(nullptr));
  ASSERT_LT(CefExecuteProcess(args, app_.get(), nullptr), 0);
  context_ = std::make_unique<AppContextImpl>(nullptr, /*quit_on_last_window=*/true, &LookUpTestDocumentsFolder);
  CefSettings settings;
  context_->FillSettings(settings);
  loop_ = std::make_unique<RecordingUiMessageLoop>();
  initialized_ = context_->Initialize(args, settings, app_.get(), nullptr);
  g_runtime_left_running = initialized_;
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
  EXPECT_TRUE(PumpUntil("every frame, dialog and browser to be gone", [](test_support::Seen& seen) {
    return seen(LeftoverWindows().size() + cef_standin::browser_test::Browsers().size()) == 0;
  }));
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
    EXPECT_TRUE(PumpUntil("the browsers to go with their destroyed frames", [](test_support::Seen& seen) {
      return seen(cef_standin::browser_test::Browsers().size()) == 0;
    }));
    ASSERT_TRUE(test_support::FlushUiTasks());
    EXPECT_EQ(cef_standin::browser_test::LiveCount("held_client"), 0) << "the runtime still holds clients";
    loop_->set_on_quit(nullptr);
    context_->Shutdown();
    g_runtime_left_running = false;
  }
  initialized_ = false;
  loop_.reset();
  context_.reset();
  app_ = nullptr;
  SetCurrentDirectoryW(previous_folder_.c_str());
  test_support::RemoveTree(working_folder_);
  documents_folder_.clear();
}

int ShellFixture::BrowserIdOf(const CefRefPtr<RootWindowWin>& root) {
  CefRefPtr<CefBrowser> browser = root->GetBrowser();
  return browser ? browser->GetIdentifier() : 0;
}

std::string ShellFixture::ServiceUrl() {
  return test_support::ServiceUrl();
}
