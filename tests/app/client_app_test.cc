/*
 * Tests the application object from two sides. Plain tests call it directly, on command lines they
 * build themselves, and check what it adds or leaves alone. Fixture tests make no such calls: they
 * read the runtime's own records of processed command lines, registered schemes and cookie-scheme
 * calls, so they cover the path from the runtime to the callbacks.
 */
#include "src/app/client_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cef_standin/test_api.h"
#include "tests/support/runtime_fixture.h"

namespace {

namespace runtime = cef_standin::test;

TEST(ClientAppTest, AnswersAsTheApplicationOfEveryProcess) {
  CefRefPtr<ClientApp> app(new ClientApp);
  EXPECT_EQ(app->GetBrowserProcessHandler().get(), static_cast<CefBrowserProcessHandler*>(app.get()));
  EXPECT_EQ(app->GetRenderProcessHandler().get(), nullptr);
  EXPECT_EQ(app->GetResourceBundleHandler().get(), nullptr);
  EXPECT_EQ(app->GetPrintHandler().get(), nullptr);

  // Sub-processes get nothing extra from the browser process.
  CefRefPtr<CefCommandLine> child = CefCommandLine::CreateCommandLine();
  child->InitFromString("client.exe --type=renderer");
  // Taken after parsing, so the comparison shows only what the callback changes, not how parsing
  // rewrites the text.
  const std::string before = child->GetCommandLineString().ToString();
  app->OnBeforeChildProcessLaunch(child);
  EXPECT_EQ(child->GetCommandLineString().ToString(), before);
}

TEST(ClientAppTest, EveryProcessTypeGetsNoProxyServer) {
  CefRefPtr<ClientApp> app(new ClientApp);
  // CEF passes an empty type for the browser process; the switch must appear whatever the type
  // says.
  for (const char* type : {"", "renderer", "gpu-process", "utility", "unknown"}) {
    CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
    command_line->InitFromString("client.exe --lang=zh-CN");
    app->OnBeforeCommandLineProcessing(type, command_line);
    EXPECT_TRUE(command_line->HasSwitch("no-proxy-server")) << "process type '" << type << "'";
    EXPECT_EQ(command_line->GetSwitchValue("no-proxy-server").ToString(), "");
    // A switch already on the line keeps its value.
    EXPECT_EQ(command_line->GetSwitchValue("lang").ToString(), "zh-CN");
  }
}

class ClientAppRuntimeTest : public RuntimeFixture {};

TEST_F(ClientAppRuntimeTest, BrowserProcessRegistersClientSchemeAndProcessesTheSwitch) {
  const std::vector<runtime::CommandLineRecord> command_lines = runtime::ProcessedCommandLines();
  ASSERT_FALSE(command_lines.empty());
  EXPECT_EQ(command_lines.back().process_type, "");
  EXPECT_NE(command_lines.back().command_line.find("--no-proxy-server"), std::string::npos);

  const std::vector<runtime::SchemeRecord> schemes = runtime::RegisteredSchemes();
  auto client =
      std::find_if(schemes.begin(), schemes.end(), [](const runtime::SchemeRecord& s) { return s.name == "client"; });
  // A missing scheme ends the test here, before the iterator is dereferenced.
  ASSERT_NE(client, schemes.end());
  EXPECT_TRUE(client->is_standard);
  EXPECT_FALSE(client->is_local);
  EXPECT_FALSE(client->is_display_isolated);
}

TEST_F(ClientAppRuntimeTest, GlobalCookieSchemesAreSetOnceWithAnEmptyList) {
  // The call may come late, so the first is awaited; the flush then lets a second one show before
  // the count is checked.
  ASSERT_TRUE(test_support::PumpUntil("the cookie manager's supported schemes set",
                                      [] { return !runtime::SupportedSchemesCalls().empty(); }));
  ASSERT_TRUE(test_support::FlushUiTasks());  // Nothing more follows.
  const auto calls = runtime::SupportedSchemesCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].empty());
}

}  // namespace
