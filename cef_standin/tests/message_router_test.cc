// The browser side of the query router, driven with process messages as a
// render process would send them.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include/cef_browser.h"
#include "include/wrapper/cef_message_router.h"
#include "runtime_test_support.h"

namespace cef_standin_test {
namespace {

// A browser that only records the messages sent to its renderer.
class MessageRecordingBrowser : public CefBrowser {
 public:
  // The stubs from here to GetFrameNames give fixed answers. Host and frames are null, so code
  // under test that asks this browser for one must cope without it, and the handler gets no real
  // frame from here.
  CefRefPtr<CefBrowserHost> GetHost() override { return nullptr; }
  bool CanGoBack() override { return false; }
  void GoBack() override {}
  bool CanGoForward() override { return false; }
  void GoForward() override {}
  bool IsLoading() override { return false; }
  void Reload() override {}
  void ReloadIgnoreCache() override {}
  void StopLoad() override {}
  // Fixed, so two instances would share the same id. IsSame compares addresses instead and still
  // tells them apart.
  int GetIdentifier() override { return 7; }
  bool IsSame(CefRefPtr<CefBrowser> that) override { return that.get() == this; }
  bool IsPopup() override { return false; }
  bool HasDocument() override { return true; }
  CefRefPtr<CefFrame> GetMainFrame() override { return nullptr; }
  CefRefPtr<CefFrame> GetFocusedFrame() override { return nullptr; }
  CefRefPtr<CefFrame> GetFrame(int64 identifier) override { return nullptr; }
  CefRefPtr<CefFrame> GetFrame(const CefString& name) override { return nullptr; }
  size_t GetFrameCount() override { return 0; }
  void GetFrameIdentifiers(std::vector<int64>& identifiers) override {}
  void GetFrameNames(std::vector<CefString>& names) override {}
  // Keeps a reference to the message and reports success without looking at target_process, so a
  // test cannot learn from the record which process was addressed.
  bool SendProcessMessage(CefProcessId target_process, CefRefPtr<CefProcessMessage> message) override {
    sent.push_back(message);
    return true;
  }

  // Holds the messages in sending order, so sent[0] is the router's first answer.
  std::vector<CefRefPtr<CefProcessMessage> > sent;

 private:
  IMPLEMENT_REFCOUNTING(MessageRecordingBrowser);
};

class EchoHandler : public CefMessageRouterBrowserSide::Handler {
 public:
  // The request text selects one of three outcomes. "not mine" is declined, "echo" is answered
  // before the method returns, and other text is accepted but left open, which is how the tests
  // create a pending query.
  bool OnQuery(CefRefPtr<CefBrowser> browser,
               CefRefPtr<CefFrame> frame,
               int64 query_id,
               const CefString& request,
               bool persistent,
               CefRefPtr<Callback> callback) override {
    if (request.ToString() == "not mine")
      return false;
    // Stored only for accepted queries, and each one replaces the one before. After queries 3 and
    // 4 it is the callback of query 4.
    last_callback = callback;
    if (request.ToString() == "echo")
      callback->Success("echo: " + request.ToString());
    return true;
  }
  // Counts the calls without checking query_id, so tests tell which query ended by cancelling one
  // at a time.
  void OnQueryCanceled(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int64 query_id) override {
    ++canceled;
  }

  CefRefPtr<Callback> last_callback;
  int canceled = 0;
};

// Builds a query with the argument order the router reads: request id at index 1, text at 2 and
// persistent flag at 3. Answers are laid out differently, with the success flag at index 2 and the
// text at 3.
CefRefPtr<CefProcessMessage> Query(int request_id, const std::string& request, bool persistent) {
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("cefQueryMsg");
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  args->SetInt(0, 1);
  args->SetInt(1, request_id);
  args->SetString(2, request);
  args->SetBool(3, persistent);
  return message;
}

class MessageRouterTest : public RuntimeTest {
 protected:
  // The runtime must be up before the router is created, so the base class goes first.
  void SetUp() override {
    RuntimeTest::SetUp();
    router_ = CefMessageRouterBrowserSide::Create(CefMessageRouterConfig());
    ASSERT_TRUE(router_);
    ASSERT_TRUE(router_->AddHandler(&handler_, false));
    browser_ = new MessageRecordingBrowser();
  }
  // Reverses SetUp. The handler is unregistered while the router still exists, and the last
  // references to callback, router and browser go before the base class takes the runtime down.
  void TearDown() override {
    router_->RemoveHandler(&handler_);
    handler_.last_callback = nullptr;
    router_ = nullptr;
    browser_ = nullptr;
    RuntimeTest::TearDown();
  }

  CefRefPtr<CefMessageRouterBrowserSide> router_;
  // Registered by address and owned by the fixture, so it has to be removed from the router before
  // the fixture is destroyed.
  EchoHandler handler_;
  CefRefPtr<MessageRecordingBrowser> browser_;
};

TEST_F(MessageRouterTest, AnswersHandledQueriesAndFailsUnhandledOnes) {
  EXPECT_FALSE(router_->AddHandler(&handler_, true));  // already registered
  EXPECT_TRUE(router_->OnProcessMessageReceived(browser_, PID_RENDERER, Query(1, "echo", false)));
  EXPECT_TRUE(router_->OnProcessMessageReceived(browser_, PID_RENDERER, Query(2, "not mine", false)));
  // A message with a foreign name is reported as not handled and produces no answer, so the count
  // below stays at two.
  EXPECT_FALSE(router_->OnProcessMessageReceived(browser_, PID_RENDERER, CefProcessMessage::Create("otherMsg")));
  ASSERT_EQ(2u, browser_->sent.size());
  CefRefPtr<CefListValue> success = browser_->sent[0]->GetArgumentList();
  EXPECT_EQ("cefQueryMsg", browser_->sent[0]->GetName().ToString());
  EXPECT_EQ(1, success->GetInt(1));
  EXPECT_TRUE(success->GetBool(2));
  // The handler puts "echo: " before the request, which is itself "echo".
  EXPECT_EQ("echo: echo", success->GetString(3).ToString());
  CefRefPtr<CefListValue> failure = browser_->sent[1]->GetArgumentList();
  EXPECT_EQ(2, failure->GetInt(1));
  EXPECT_FALSE(failure->GetBool(2));
  // Null for both arguments applies no filter. Zero shows that the declined query was closed too,
  // not just the answered one.
  EXPECT_EQ(0, router_->GetPendingCount(nullptr, nullptr));
}

TEST_F(MessageRouterTest, PendingQueriesEndWithCancelOrClose) {
  // "wait" is neither declined nor answered by the handler, so both queries stay open.
  router_->OnProcessMessageReceived(browser_, PID_RENDERER, Query(3, "wait", true));
  router_->OnProcessMessageReceived(browser_, PID_RENDERER, Query(4, "wait", false));
  EXPECT_EQ(2, router_->GetPendingCount(browser_, &handler_));

  CefRefPtr<CefProcessMessage> cancel = CefProcessMessage::Create("cefQueryCancelMsg");
  // The cancel message repeats the value 1 that Query puts at index 0, followed by the request id,
  // here 3. Query 4 must not be affected.
  cancel->GetArgumentList()->SetInt(0, 1);
  cancel->GetArgumentList()->SetInt(1, 3);
  EXPECT_TRUE(router_->OnProcessMessageReceived(browser_, PID_RENDERER, cancel));
  EXPECT_EQ(1, handler_.canceled);
  EXPECT_EQ(1, router_->GetPendingCount(browser_, nullptr));

  // Closing the browser ends query 4, which takes the cancel count from 1 to 2.
  router_->OnBeforeClose(browser_);
  EXPECT_EQ(2, handler_.canceled);
  EXPECT_EQ(0, router_->GetPendingCount(nullptr, nullptr));
  handler_.last_callback->Success("too late");  // dropped: the query has ended
  // Neither the cancellation, the close nor the late Success may send an answer to the renderer.
  EXPECT_TRUE(browser_->sent.empty());
}

}  // namespace
}  // namespace cef_standin_test
