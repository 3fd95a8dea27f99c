#include "src/browser/windowed_browser_client.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "include/cef_browser.h"
#include "include/cef_process_message.h"
#include "include/wrapper/cef_closure_task.h"
#include "tests/support/runtime_fixture.h"

namespace {

namespace page = cef_standin::browser_test;

// Records every report with the thread it arrived on.
class RecordingOwner : public BrowserClientOwner {
 public:
  struct Report {
    std::string what;
    DWORD thread;
  };

  void BrowserCreated(CefRefPtr<CefBrowser> browser) override {
    browsers.push_back(browser);
    Add("created");
  }
  void BrowserClosing(CefRefPtr<CefBrowser>) override { Add("closing"); }
  void BrowserClosed(CefRefPtr<CefBrowser>) override { Add("closed"); }
  void SetAddress(const std::string& url) override { Add("address " + url); }
  void SetTitle(const std::string& title) override { Add("title " + title); }
  void SetFullscreen(bool fullscreen) override { Add(fullscreen ? "fullscreen on" : "fullscreen off"); }
  void SetDraggableRegions(const std::vector<CefDraggableRegion>& regions) override {
    Add("regions " + std::to_string(regions.size()));
  }

  std::vector<std::string> whats() const {
    std::vector<std::string> result;
    for (const Report& report : reports)
      result.push_back(report.what);
    return result;
  }
  // The reports that start with one of `prefixes`.
  std::vector<std::string> whats(std::initializer_list<std::string> prefixes) const {
    std::vector<std::string> result;
    for (const Report& report : reports) {
      for (const std::string& prefix : prefixes) {
        if (report.what.compare(0, prefix.size(), prefix) == 0) {
          result.push_back(report.what);
          break;
        }
      }
    }
    return result;
  }
  int count(const std::string& what) const {
    int found = 0;
    for (const Report& report : reports)
      found += report.what == what ? 1 : 0;
    return found;
  }

  std::vector<Report> reports;
  std::vector<CefRefPtr<CefBrowser>> browsers;  // As reported created.

 private:
  void Add(const std::string& what) { reports.push_back({what, GetCurrentThreadId()}); }
};

class BrowserClientTest : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    client_ = new WindowedBrowserClient(&owner_, "http://127.0.0.1/");
  }
  void TearDown() override {
    for (HWND host : hosts_) {
      if (IsWindow(host))
        DestroyHost(host);  // Left by a failed test: the runtime shuts down only without browsers.
    }
    owner_.browsers.clear();
    client_ = nullptr;
    RuntimeFixture::TearDown();
  }

  // A top-level window to host a browser of the client under test.
  HWND MakeHost() {
    hosts_.push_back(CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 320, 240,
                                     nullptr, nullptr, nullptr, nullptr));
    return hosts_.back();
  }

  // A real browser of the client under test inside `host`, as its owner heard of it.
  CefRefPtr<CefBrowser> CreateBrowser(HWND host) {
    CefWindowInfo window_info;
    window_info.SetAsChild(host, RECT{0, 0, 300, 200});
    const size_t before = owner_.browsers.size();
    EXPECT_TRUE(CefBrowserHost::CreateBrowser(
        window_info, client_.get(), test_support::ServiceUrl() + "/page?title=Client", CefBrowserSettings(), nullptr));
    EXPECT_TRUE(test_support::PumpUntil("the owner to hear of the new browser", [&](test_support::Seen& seen) {
      return seen(owner_.browsers.size()) > before;
    }));
    return owner_.browsers.size() > before ? owner_.browsers.back() : nullptr;
  }

  // Destroys a browser's host window, as a closing frame does, and waits until the owner hears
  // the browser closed.
  void DestroyHost(HWND host) {
    const int closed = owner_.count("closed");
    DestroyWindow(host);
    EXPECT_TRUE(test_support::PumpUntil("the owner to hear the browser closed", [&](test_support::Seen& seen) {
      return seen(owner_.count("closed")) > closed;
    }));
  }

  // Runs `report` on the IO thread and waits until it has been made there.
  void ReportFromIoThread(void (*report)(CefRefPtr<BrowserClient>)) {
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CefPostTask(TID_IO, base::Bind(
                            +[](void (*make)(CefRefPtr<BrowserClient>), CefRefPtr<BrowserClient> client, HANDLE event) {
                              make(client);
                              SetEvent(event);
                            },
                            report, CefRefPtr<BrowserClient>(client_.get()), done));
    WaitForSingleObject(done, 10000);
    CloseHandle(done);
  }

  RecordingOwner owner_;
  CefRefPtr<WindowedBrowserClient> client_;
  std::vector<HWND> hosts_;
};

TEST_F(BrowserClientTest, NonNullHandlerQueriesAnswerTheClientItself) {
  CefClient* client = client_.get();
  const void* self = static_cast<const void*>(static_cast<BrowserClient*>(client_.get()));
  auto same = [self](auto handler) {
    return dynamic_cast<BrowserClient*>(handler.get()) == static_cast<const BrowserClient*>(self);
  };
  EXPECT_TRUE(same(client->GetContextMenuHandler()));
  EXPECT_TRUE(same(client->GetDisplayHandler()));
  EXPECT_TRUE(same(client->GetDownloadHandler()));
  EXPECT_TRUE(same(client->GetDragHandler()));
  EXPECT_TRUE(same(client->GetGeolocationHandler()));
  EXPECT_TRUE(same(client->GetKeyboardHandler()));
  EXPECT_TRUE(same(client->GetLifeSpanHandler()));
  EXPECT_TRUE(same(client->GetLoadHandler()));
  EXPECT_TRUE(same(client->GetRequestHandler()));
  EXPECT_EQ(client->GetDialogHandler().get(), nullptr);
  EXPECT_EQ(client->GetFindHandler().get(), nullptr);
  EXPECT_EQ(client->GetFocusHandler().get(), nullptr);
  EXPECT_EQ(client->GetJSDialogHandler().get(), nullptr);
  EXPECT_EQ(client->GetRenderHandler().get(), nullptr);
}

TEST_F(BrowserClientTest, ReportsFromAnotherThreadArriveOnTheUiThreadInOrder) {
  ReportFromIoThread(+[](CefRefPtr<BrowserClient> client) {
    client->OnTitleChange(nullptr, "first");
    client->OnFullscreenModeChange(nullptr, true);
    client->OnTitleChange(nullptr, CefString());
    std::vector<CefDraggableRegion> regions(3);
    client->OnDraggableRegionsChanged(nullptr, regions);
    client->OnTitleChange(nullptr, "订单");
  });
  EXPECT_TRUE(owner_.reports.empty());  // Nothing is delivered on the IO thread.
  ASSERT_TRUE(test_support::PumpUntil("five reports on the UI thread",
                                      [&](test_support::Seen& seen) { return seen(owner_.reports.size()) == 5; }));
  EXPECT_EQ(owner_.whats(),
            (std::vector<std::string>{"title first", "fullscreen on", "title ", "regions 3", "title 订单"}));
  for (const RecordingOwner::Report& report : owner_.reports)
    EXPECT_EQ(report.thread, GetCurrentThreadId());
}

TEST_F(BrowserClientTest, ReportsAfterDetachOwnerAreDropped) {
  // Posted before the owner detaches but run after it: dropped as well.
  ReportFromIoThread(+[](CefRefPtr<BrowserClient> client) { client->OnTitleChange(nullptr, "late"); });
  client_->DetachOwner();
  client_->OnTitleChange(nullptr, "after");
  ASSERT_TRUE(test_support::FlushUiTasks());
  EXPECT_TRUE(owner_.reports.empty());
}

// A query as the page's side of the message router sends it: context 1, request 7, not persistent.
CefRefPtr<CefProcessMessage> RouterQuery() {
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("cefQueryMsg");
  CefRefPtr<CefListValue> arguments = message->GetArgumentList();
  arguments->SetInt(0, 1);
  arguments->SetInt(1, 7);
  arguments->SetString(2, "orders?page=1");
  arguments->SetBool(3, false);
  return message;
}

TEST_F(BrowserClientTest, MessageRouterLivesFromFirstCreationToLastClose) {
  const HWND first_host = MakeHost(), second_host = MakeHost();
  CefRefPtr<CefBrowser> first = CreateBrowser(first_host);
  CefRefPtr<CefBrowser> second = CreateBrowser(second_host);  // A second browser on the same client.
  ASSERT_TRUE(first && second);
  // The shell's router has no handler of its own: a query is answered as not handled.
  const std::vector<std::string> answer = {"cefQueryMsg 1 7 false -1 The query was not handled"};
  EXPECT_TRUE(client_->OnProcessMessageReceived(first, PID_RENDERER, RouterQuery()));
  EXPECT_EQ(page::SentProcessMessages(first->GetIdentifier()), answer);
  EXPECT_FALSE(client_->OnProcessMessageReceived(first, PID_RENDERER, CefProcessMessage::Create("otherMsg")));

  DestroyHost(first_host);
  EXPECT_TRUE(client_->OnProcessMessageReceived(second, PID_RENDERER, RouterQuery()))
      << "the router outlives the first close";
  EXPECT_EQ(page::SentProcessMessages(second->GetIdentifier()), answer);

  DestroyHost(second_host);
  EXPECT_FALSE(client_->OnProcessMessageReceived(second, PID_RENDERER, RouterQuery()))
      << "the router is gone with the last browser";
  EXPECT_EQ(owner_.whats({"created", "closed", "fullscreen"}),
            (std::vector<std::string>{"created", "fullscreen off", "created", "fullscreen off", "closed", "closed"}));
}

TEST_F(BrowserClientTest, OnlyTheMainFramesAddressReachesTheOwner) {
  const HWND host = MakeHost();
  CefRefPtr<CefBrowser> browser = CreateBrowser(host);
  ASSERT_TRUE(browser);
  const int id = browser->GetIdentifier();
  ASSERT_TRUE(page::WaitForLoads(id, 1, 15000));
  ASSERT_TRUE(test_support::FlushUiTasks());
  owner_.reports.clear();
  const std::string inner = test_support::ServiceUrl() + "/page?title=Inner";
  ASSERT_TRUE(page::NavigateSubFrame(id, "inner", inner));
  ASSERT_TRUE(page::NavigateSubFrame(id, "", inner));  // An unnamed frame is no main frame either.
  ASSERT_TRUE(test_support::FlushUiTasks());
  EXPECT_EQ(owner_.whats({"address"}), std::vector<std::string>{});

  const std::string next = test_support::ServiceUrl() + "/page?title=Next";
  ASSERT_TRUE(page::Navigate(id, next));
  ASSERT_TRUE(page::WaitForLoads(id, 2, 15000));
  ASSERT_TRUE(test_support::FlushUiTasks());
  EXPECT_EQ(owner_.whats({"address"}), std::vector<std::string>{"address " + next});
  DestroyHost(host);
}

TEST_F(BrowserClientTest, DoCloseReportsClosingAndLetsTheRuntimeGoOn) {
  EXPECT_FALSE(client_->DoClose(nullptr));
  EXPECT_EQ(owner_.whats(), std::vector<std::string>{"closing"});
}

}  // namespace

namespace {

// The test build keeps the runtime's thread checks: a life-span call that does not come on the UI
// thread (here no UI thread runs at all) ends the program and says which check failed, where.
TEST(BrowserClientThreadRuleTest, ALifeSpanCallOffTheUiThreadEndsTheProgramWithTheCheckItFailed) {
  CefRefPtr<WindowedBrowserClient> client = new WindowedBrowserClient(nullptr, std::string());
  EXPECT_DEATH(client->DoClose(nullptr), "browser_client_life_span\\.cc.*Check failed: CefCurrentlyOn\\(TID_UI\\)");
}

}  // namespace
