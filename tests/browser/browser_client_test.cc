#include "src/browser/windowed_browser_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/cef_process_message.h"
#include "include/wrapper/cef_closure_task.h"
#include "tests/support/runtime_fixture.h"

namespace {

// Records every report with the thread it arrived on.
class RecordingOwner : public BrowserClientOwner {
 public:
  struct Report {
    std::string what;
    DWORD thread;
  };

  void BrowserCreated(CefRefPtr<CefBrowser>) override { Add("created"); }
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

  std::vector<Report> reports;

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
    client_ = nullptr;
    RuntimeFixture::TearDown();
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
  ASSERT_TRUE(test_support::PumpUntil([&] { return owner_.reports.size() == 5; }));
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

TEST_F(BrowserClientTest, MessageRouterLivesFromFirstCreationToLastClose) {
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("cefQueryMsg");
  EXPECT_FALSE(client_->OnProcessMessageReceived(nullptr, PID_RENDERER, message));  // No browser yet.

  client_->OnAfterCreated(nullptr);
  client_->OnAfterCreated(nullptr);  // A second browser on the same client.
  client_->OnBeforeClose(nullptr);
  client_->OnBeforeClose(nullptr);
  EXPECT_FALSE(client_->OnProcessMessageReceived(nullptr, PID_RENDERER, message));  // Router dropped.
  EXPECT_EQ(owner_.whats(),
            (std::vector<std::string>{"created", "fullscreen off", "created", "fullscreen off", "closed", "closed"}));
}

TEST_F(BrowserClientTest, DoCloseReportsClosingAndLetsTheRuntimeGoOn) {
  EXPECT_FALSE(client_->DoClose(nullptr));
  EXPECT_EQ(owner_.whats(), std::vector<std::string>{"closing"});
}

}  // namespace
