// The request context every root window's browser shares: one context of the shell's own, so
// one cookie store, and its plug-in policy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "include/cef_request_context.h"
#include "tests/support/service_log.h"
#include "tests/support/shell_fixture.h"

namespace {

namespace page = cef_standin::browser_test;

// Fixture for tests that need real root windows in the shell. OpenLoaded gives a window whose
// browser is ready to use, and CloseAll must end a test that opened any, since it also waits for
// the main loop to be told to quit.
class SharedContextTest : public ShellFixture {
 protected:
  // A root window at `path` of the service, once its browser has loaded it.
  CefRefPtr<RootWindowWin> OpenLoaded(const std::string& path) {
    // The browser does not exist yet when OpenRootWindow returns, so GetBrowser() is polled until
    // it is non-null before its identifier is used.
    CefRefPtr<RootWindowWin> root = manager().OpenRootWindow(CefRect(), ServiceUrl() + path);
    EXPECT_TRUE(PumpUntil("the frame's browser", [&] { return root->GetBrowser() != nullptr; }));
    // Both checks are EXPECT, so the window is returned even after a failure; callers must test
    // GetBrowser() again. The && keeps a null browser from being dereferenced.
    EXPECT_TRUE(root->GetBrowser() && page::WaitForLoads(root->GetBrowser()->GetIdentifier(), 1, 15000));
    return root;
  }

  // WM_CLOSE is posted, not sent, so the closing happens while PumpUntil runs the messages.
  void CloseAll(const std::vector<CefRefPtr<RootWindowWin>>& roots) {
    for (const CefRefPtr<RootWindowWin>& root : roots)
      PostMessageW(root->GetWindowHandle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(
        PumpUntil("the main loop to quit", [&](test_support::Seen& seen) { return seen(loop().quit_count()) > 0; }));
  }
};

TEST_F(SharedContextTest, TwoRootWindowsShareOneContextOfTheirOwnAndItsCookies) {
  CefRefPtr<RootWindowWin> first = OpenLoaded("/account/Logout");
  CefRefPtr<RootWindowWin> second = OpenLoaded("/page?title=Second");
  ASSERT_TRUE(first->GetBrowser() && second->GetBrowser());
  CefRefPtr<CefRequestContext> context = first->GetBrowser()->GetHost()->GetRequestContext();
  ASSERT_TRUE(context);
  // IsSame compares the contexts behind the two references.
  EXPECT_TRUE(context->IsSame(second->GetBrowser()->GetHost()->GetRequestContext()));
  EXPECT_FALSE(context->IsGlobal());
  EXPECT_TRUE(context->GetHandler());

  // A login in the first is sent along by the second.
  const int first_id = first->GetBrowser()->GetIdentifier(), second_id = second->GetBrowser()->GetIdentifier();
  ASSERT_TRUE(page::Navigate(first_id, ServiceUrl() + "/account/Login?auto=1"));
  // The count includes the page the window opened with, so 2 means that page and then the login.
  ASSERT_TRUE(page::WaitForLoads(first_id, 2, 15000));
  // Taken after the login has loaded and before the second window navigates, so the log query
  // leaves out all earlier requests.
  const int seq = test_support::LastServiceSeq();
  ASSERT_TRUE(page::Navigate(second_id, ServiceUrl() + "/orders"));
  ASSERT_TRUE(page::WaitForLoads(second_id, 2, 15000));
  const std::vector<test_support::ServiceLogEntry> received = test_support::ServiceRequestsAfter(seq, "/orders");
  ASSERT_FALSE(received.empty());
  EXPECT_NE(received[0].Header("cookie").find("MornixSession="), std::string::npos) << received[0].Header("cookie");
  // Drops the test's own reference so that it does not hold the context while the windows close.
  context = nullptr;
  CloseAll({first, second});
}

TEST_F(SharedContextTest, OnlyThePdfPlugInIsAllowedAndAnAllowedOneIsLeftAlone) {
  CefRefPtr<CefRequestContextHandler> handler = manager().RequestContextFor(nullptr)->GetHandler();
  ASSERT_TRUE(handler);
  enum Answer { kLeftAlone, kChanged };  // What OnBeforePluginLoad says it did to the policy.
  // The type is matched exactly: other letter case, a trailing space or an empty type leaves the
  // policy as given.
  const struct {
    const char* mime_type;
    cef_plugin_policy_t given;
    Answer answer;
    cef_plugin_policy_t result;
  } cases[] = {
      {"application/pdf", PLUGIN_POLICY_DETECT_IMPORTANT, kChanged, PLUGIN_POLICY_ALLOW},
      {"application/pdf", PLUGIN_POLICY_BLOCK, kChanged, PLUGIN_POLICY_ALLOW},
      {"application/pdf", PLUGIN_POLICY_ALLOW, kLeftAlone, PLUGIN_POLICY_ALLOW},  // Already allowed.
      {"application/x-shockwave-flash", PLUGIN_POLICY_ALLOW, kLeftAlone, PLUGIN_POLICY_ALLOW},
      {"application/x-shockwave-flash", PLUGIN_POLICY_BLOCK, kLeftAlone, PLUGIN_POLICY_BLOCK},
      {"APPLICATION/PDF", PLUGIN_POLICY_BLOCK, kLeftAlone, PLUGIN_POLICY_BLOCK},
      {"application/pdf ", PLUGIN_POLICY_DETECT_IMPORTANT, kLeftAlone, PLUGIN_POLICY_DETECT_IMPORTANT},
      {"", PLUGIN_POLICY_BLOCK, kLeftAlone, PLUGIN_POLICY_BLOCK},
  };
  for (const auto& c : cases) {
    // The policy goes in and out through one variable, so an untouched one still equals the given
    // value.
    CefRequestContextHandler::PluginPolicy policy = c.given;
    EXPECT_EQ(handler->OnBeforePluginLoad(c.mime_type, "", "", nullptr, &policy), c.answer == kChanged)
        << "'" << c.mime_type << "' given " << c.given;
    EXPECT_EQ(policy, c.result) << "'" << c.mime_type << "' given " << c.given;
  }
}

}  // namespace
