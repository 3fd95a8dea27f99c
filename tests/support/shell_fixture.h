#ifndef MORNIX_TESTS_SUPPORT_SHELL_FIXTURE_H_
#define MORNIX_TESTS_SUPPORT_SHELL_FIXTURE_H_

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "src/app/client_app.h"
#include "src/browser/app_context_impl.h"
#include "src/browser/cef_ui_message_loop.h"
#include "src/browser/window_manager.h"
#include "tests/support/test_support.h"
#include "tests/support/window_lookup.h"

// The main loop as the browser process has it, except that a quit is recorded instead of ending
// a run: tests pump messages themselves and check whether, and how often, the loop was told to quit.
class RecordingUiMessageLoop : public CefUiMessageLoop {
 public:
  void Quit() override {
    ++quit_count_;
    if (on_quit_)
      on_quit_();
  }
  int quit_count() const { return quit_count_; }
  // Called on the UI thread inside each Quit, e.g. to put the quit into a message sequence.
  void set_on_quit(std::function<void()> on_quit) { on_quit_ = std::move(on_quit); }

 private:
  std::atomic<int> quit_count_{0};
  std::function<void()> on_quit_;
};

// The browser process's objects as the entry makes them (application, context, loop, initialised
// runtime with its window manager), torn down in the entry's order after each test. A test that
// leaves frames, dialogs, browsers or client references behind fails; they are cleaned up after.
class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  AppContextImpl& context() { return *context_; }
  WindowManager& manager() { return *context_->GetWindowManager(); }
  RecordingUiMessageLoop& loop() { return *loop_; }

  // The Documents folder the shell sees in this test: a folder of its own under the test's working
  // folder, so what a test saves, or checks was not saved, is nobody else's.
  static const std::wstring& documents_folder() { return documents_folder_; }

  // Base URL of the local sample service, e.g. "http://127.0.0.1:8765".
  static std::string ServiceUrl();

  // The identifier of the frame's browser; 0 while it has none.
  static int BrowserIdOf(const CefRefPtr<RootWindowWin>& root);

  // Closes every frame as a person does (WM_CLOSE) and waits until they and their browsers are
  // gone: for fixtures that keep a frame open through each test.
  void CloseEveryFrame();

  // Pumps UI messages (and with them the runtime's UI tasks) until the condition holds; a frame's
  // work gets 15 s. The forms with a description say on a timeout what was waited for and the
  // last value seen (test_support::PumpUntil).
  static constexpr DWORD kFrameTimeout = 15000;
  static ::testing::AssertionResult PumpUntil(std::string_view what,
                                              const std::function<bool(test_support::Seen&)>& condition,
                                              DWORD timeout_ms = kFrameTimeout) {
    return test_support::PumpUntil(what, condition, timeout_ms);
  }
  static ::testing::AssertionResult PumpUntil(std::string_view what,
                                              const std::function<bool()>& condition,
                                              DWORD timeout_ms = kFrameTimeout) {
    return test_support::PumpUntil(what, condition, timeout_ms);
  }
  static bool PumpUntil(const std::function<bool()>& condition, DWORD timeout_ms = kFrameTimeout) {
    return test_support::PumpUntil(condition, timeout_ms);
  }

 private:
  CefRefPtr<ClientApp> app_;
  std::unique_ptr<AppContextImpl> context_;
  std::unique_ptr<RecordingUiMessageLoop> loop_;
  bool initialized_ = false;
  HWND hidden_window_ = nullptr;  // the window manager's, as the test began
  // Each test runs in a fresh working folder: the cookie store lives under it.
  std::wstring previous_folder_;
  std::wstring working_folder_;
  static std::wstring documents_folder_;
  static HRESULT LookUpTestDocumentsFolder(wchar_t* folder);
};

#endif  // MORNIX_TESTS_SUPPORT_SHELL_FIXTURE_H_
