#include "src/browser/app_context_impl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cef_standin/test_api.h"
#include "src/browser/download_file_name.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/window_lookup.h"

namespace {

HRESULT FailingDocumentsFolder(wchar_t* /*folder*/) {
  return E_FAIL;
}

TEST(AppContextTest, ProcessWideRecordFollowsTheInstanceLife) {
  EXPECT_EQ(AppContext::Get(), nullptr);
  {
    AppContextImpl context(nullptr, true);
    EXPECT_EQ(AppContext::Get(), &context);
    EXPECT_EQ(context.GetWindowManager(), nullptr);  // Not initialised.
  }
  EXPECT_EQ(AppContext::Get(), nullptr);
}

TEST(AppContextTest, StartUrlAndColourAreFixed) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->InitFromString("client.exe --url=http://elsewhere/ --locale=en-US --background-color=0");
  AppContextImpl context(command_line, true);
  EXPECT_EQ(context.StartUrl(), std::string("http://") + SERVICE_HOST + "/account/Login");
  EXPECT_EQ(context.BackgroundColor(), 0xFFFFFFFFu);
}

TEST(AppContextTest, FillSettingsSetsOnlyLocaleLoggingAndBackground) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->InitFromString("client.exe --lang=en --log-severity=verbose --single-process");
  AppContextImpl context(command_line, true);
  CefSettings settings;
  context.FillSettings(settings);

  EXPECT_EQ(CefString(&settings.locale).ToString(), "zh-CN");
  EXPECT_EQ(settings.log_severity, LOGSEVERITY_DISABLE);
  EXPECT_EQ(settings.background_color, 0xFFFFFFFFu);

  // Everything else stays zero or empty.
  EXPECT_EQ(settings.single_process, 0);
  EXPECT_EQ(settings.no_sandbox, 0);
  EXPECT_EQ(settings.multi_threaded_message_loop, 0);
  EXPECT_EQ(settings.windowless_rendering_enabled, 0);
  EXPECT_EQ(settings.command_line_args_disabled, 0);
  EXPECT_EQ(settings.persist_session_cookies, 0);
  EXPECT_EQ(settings.persist_user_preferences, 0);
  EXPECT_EQ(settings.pack_loading_disabled, 0);
  EXPECT_EQ(settings.remote_debugging_port, 0);
  EXPECT_EQ(settings.uncaught_exception_stack_size, 0);
  EXPECT_EQ(settings.context_safety_implementation, 0);
  EXPECT_EQ(settings.ignore_certificate_errors, 0);
  for (const cef_string_t* text :
       {&settings.browser_subprocess_path, &settings.cache_path, &settings.user_data_path, &settings.user_agent,
        &settings.product_version, &settings.log_file, &settings.javascript_flags, &settings.resources_dir_path,
        &settings.locales_dir_path, &settings.accept_language_list})
    EXPECT_EQ(text->length, 0u);
}

struct DownloadPathCase {
  const char* file_name;
  const char* expected;
};

TEST(AppContextTest, DownloadPathForJoinsTheDocumentsFolderAndASafeName) {
  const DownloadPathCase cases[] = {
      {"report.xlsx", "C:\\Users\\u\\Documents\\report.xlsx"},
      {"", "C:\\Users\\u\\Documents\\"},
      {"订单 2026.xlsx", "C:\\Users\\u\\Documents\\订单 2026.xlsx"},
      // The name comes from a web server: only its last component is kept.
      {"..\\..\\Windows\\evil.exe", "C:\\Users\\u\\Documents\\evil.exe"},
      {"../../etc/passwd", "C:\\Users\\u\\Documents\\passwd"},
      {"C:\\Windows\\win.ini", "C:\\Users\\u\\Documents\\win.ini"},
      {"dir/", "C:\\Users\\u\\Documents\\"},
      {"..", "C:\\Users\\u\\Documents\\"},
      {".", "C:\\Users\\u\\Documents\\"},
      {"a:b*c?d\"e<f>g|h.txt", "C:\\Users\\u\\Documents\\a_b_c_d_e_f_g_h.txt"},
      {"tab\there.txt", "C:\\Users\\u\\Documents\\tab_here.txt"},
  };
  AppContextImpl context(nullptr, true, &test_support::FixedDocumentsFolder);
  for (const DownloadPathCase& c : cases)
    EXPECT_EQ(context.DownloadPathFor(c.file_name), c.expected) << "for " << c.file_name;
}

TEST(AppContextTest, DownloadPathForIsEmptyWhenTheFolderCannotBeFound) {
  AppContextImpl context(nullptr, true, &FailingDocumentsFolder);
  EXPECT_EQ(context.DownloadPathFor("report.xlsx"), "");
  EXPECT_EQ(context.DownloadPathFor(""), "");
}

TEST(AppContextTest, DownloadPathForUsesTheUsersRealDocumentsFolder) {
  wchar_t folder[MAX_PATH] = {};
  ASSERT_TRUE(SUCCEEDED(AppContextImpl::LookUpDocumentsFolder(folder)));
  EXPECT_NE(GetFileAttributesW(folder), INVALID_FILE_ATTRIBUTES);  // Created when missing.
  AppContextImpl context(nullptr, true);
  EXPECT_EQ(context.DownloadPathFor("report.xlsx"), CefString(folder).ToString() + "\\report.xlsx");
}

TEST(AppContextTest, SafeDownloadFileNameKeepsLongNamesWhole) {
  const std::string long_name = std::string(1000, 'a') + ".txt";
  EXPECT_EQ(SafeDownloadFileName(long_name), long_name);
}

// The entry's tear-down (AppContextImpl::Shutdown) after a frame has lived and closed; the runtime
// records which windows still existed when CefShutdown began.
class AppContextShutdownTest : public ShellFixture {
 protected:
  void SetUp() override {
    cef_standin::test::ClearRecords();
    ShellFixture::SetUp();
  }
  void TearDown() override {
    ShellFixture::TearDown();
    std::vector<std::string> classes;
    ASSERT_TRUE(cef_standin::test::WindowsAtShutdown(&classes)) << "the runtime was not shut down";
    for (const std::string& name : classes) {
      EXPECT_NE(name, "Client_TempWindow") << "the hidden window outlived the window manager";
      EXPECT_NE(name, "CEFCLIENT") << "a frame outlived the window manager";
    }
  }
};

TEST_F(AppContextShutdownTest, TheWindowManagerAndItsWindowsGoBeforeTheRuntime) {
  ASSERT_TRUE(FindWindowW(test_support::kHiddenWindowClass, nullptr));
  CefRefPtr<RootWindowWin> root = manager().OpenRootWindow(CefRect(), ServiceUrl() + "/page?title=Last");
  ASSERT_TRUE(PumpUntil("the frame's browser",
                        [&] { return root->GetBrowser() != nullptr; }));  // The shared context is in use.
  PostMessageW(root->GetWindowHandle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(
      PumpUntil("the main loop to quit", [&](test_support::Seen& seen) { return seen(loop().quit_count()) > 0; }));
  EXPECT_TRUE(FindWindowW(test_support::kHiddenWindowClass, nullptr)) << "kept until the manager goes";
}

}  // namespace
