#include "tests/support/shell_fixture.h"

#include <cstdlib>

void ShellFixture::SetUp() {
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
    // Frames still open are closed by force, so the runtime sees every browser gone.
    PumpUntil([] { return false; }, 0);
    context_->Shutdown();
  }
  initialized_ = false;
  loop_.reset();
  context_.reset();
  app_ = nullptr;
}

std::string ShellFixture::ServiceUrl() {
  const char* url = std::getenv("MORNIX_SERVICE_URL");
  return url && *url ? url : "http://127.0.0.1:8765";
}
