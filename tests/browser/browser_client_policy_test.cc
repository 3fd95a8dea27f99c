// The client's own decisions: external schemes, drags, location access and download paths.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "include/cef_download_handler.h"
#include "include/cef_geolocation_handler.h"
#include "src/browser/app_context_impl.h"
#include "src/browser/url_origin.h"
#include "src/browser/windowed_browser_client.h"
#include "tests/support/test_support.h"

namespace {

class NoOwner : public BrowserClientOwner {
 public:
  void BrowserCreated(CefRefPtr<CefBrowser>) override {}
  void BrowserClosing(CefRefPtr<CefBrowser>) override {}
  void BrowserClosed(CefRefPtr<CefBrowser>) override {}
  void SetAddress(const std::string&) override {}
  void SetTitle(const std::string&) override {}
  void SetFullscreen(bool) override {}
  void SetDraggableRegions(const std::vector<CefDraggableRegion>&) override {}
};

class RecordingGeolocationCallback : public CefGeolocationCallback {
 public:
  void Continue(bool allow) override { answers.push_back(allow); }
  std::vector<bool> answers;
  IMPLEMENT_REFCOUNTING(RecordingGeolocationCallback);
};

class RecordingDownloadCallback : public CefBeforeDownloadCallback {
 public:
  void Continue(const CefString& download_path, bool show_dialog) override {
    path = download_path.ToString();
    dialog = show_dialog;
    ++calls;
  }
  std::string path;
  bool dialog = false;
  int calls = 0;
  IMPLEMENT_REFCOUNTING(RecordingDownloadCallback);
};

class BrowserClientPolicyTest : public ::testing::Test {
 protected:
  BrowserClientPolicyTest()
      : context_(nullptr, true, &test_support::FixedDocumentsFolder), client_(new WindowedBrowserClient(&owner_, "")) {}

  AppContextImpl context_;
  NoOwner owner_;
  CefRefPtr<WindowedBrowserClient> client_;
};

struct SchemeCase {
  const char* url;
  bool allowed;
};

TEST_F(BrowserClientPolicyTest, OnlyTheTwoRegisteredSchemesGoToTheSystem) {
  const SchemeCase cases[] = {
      {"tencent://message/?uin=1", true},
      {"qmxprint://print?order=42", true},
      {"tencent://", true},
      {"mailto:someone@example.com", false},
      {"tencent:abc", false},
      {"TENCENT://message", false},  // Compared exactly, character by character.
      {"http://host/?next=tencent://message", false},
      {" tencent://message", false},
      {"qmxprint:/x", false},
      {"", false},
  };
  for (const SchemeCase& c : cases) {
    bool allow = false;
    client_->OnProtocolExecution(nullptr, c.url, allow);
    EXPECT_EQ(allow, c.allowed) << c.url;
  }
  bool already_allowed = true;  // A flag that is already true is never cleared.
  client_->OnProtocolExecution(nullptr, "mailto:x", already_allowed);
  EXPECT_TRUE(already_allowed);
}

TEST_F(BrowserClientPolicyTest, DragsOfferingALinkAreCancelled) {
  const struct {
    unsigned mask;
    bool cancelled;
  } cases[] = {
      {DRAG_OPERATION_NONE, false}, {DRAG_OPERATION_COPY, false},
      {DRAG_OPERATION_MOVE, false}, {DRAG_OPERATION_COPY | DRAG_OPERATION_MOVE, false},
      {DRAG_OPERATION_LINK, true},  {DRAG_OPERATION_COPY | DRAG_OPERATION_LINK, true},
      {DRAG_OPERATION_EVERY, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(client_->OnDragEnter(nullptr, nullptr, static_cast<CefDragHandler::DragOperationsMask>(c.mask)),
              c.cancelled)
        << c.mask;
}

TEST_F(BrowserClientPolicyTest, LocationAccessOnlyForTheServicesOrigin) {
  const std::string service = std::string("http://") + SERVICE_HOST;
  const std::string service_orders = service + "/orders", service_root = service + "/";
  // The same host on a port that is not the service's, whichever port the service was built for.
  const std::string host = SERVICE_HOST;
  const std::string other_port =
      "http://127.0.0.1:" + std::to_string(std::stoi(host.substr(host.rfind(':') + 1)) + 1) + "/orders";
  const SchemeCase cases[] = {
      {service_orders.c_str(), true},
      {service_root.c_str(), true},
      {"http://evil.example/", false},
      {"https://127.0.0.1:8765/orders", false},
      {other_port.c_str(), false},
      {"http://127.0.0.1.evil.example:8765/", false},
      {"http://127.0.0.1:8765@evil.example/", false},
      {"http://evil.example/?http://127.0.0.1:8765/", false},
      {"file:///C:/orders.html", false},
      {"not a url", false},
      {"", false},
  };
  for (const SchemeCase& c : cases) {
    CefRefPtr<RecordingGeolocationCallback> callback(new RecordingGeolocationCallback);
    EXPECT_EQ(client_->OnRequestGeolocationPermission(nullptr, c.url, 1, callback.get()), c.allowed) << c.url;
    EXPECT_EQ(callback->answers, c.allowed ? std::vector<bool>{true} : std::vector<bool>{}) << c.url;
  }
}

TEST(UrlOriginTest, ComparesSchemeHostAndPortAsOrigins) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"http://Host.Example/a", "HTTP://host.example/b", true},
      {"http://host.example/", "http://host.example:80/", true},
      {"https://host.example/", "https://host.example:443/x", true},
      {"http://host.example/", "https://host.example/", false},
      {"http://host.example:8080/", "http://host.example/", false},
      {"http://host.example.evil.example/", "http://host.example/", false},
      {"http://host.example@evil.example/", "http://host.example/", false},
      {"http://evil.example/?http://host.example", "http://host.example/", false},
      {"", "http://host.example/", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsSameOrigin(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

TEST_F(BrowserClientPolicyTest, DownloadsAreProposedInDocumentsWithTheDialog) {
  const struct {
    const char* suggested;
    const char* proposed;
  } cases[] = {
      {"report.xlsx", "C:\\Users\\u\\Documents\\report.xlsx"},
      {"", "C:\\Users\\u\\Documents\\"},
      {"..\\..\\evil.exe", "C:\\Users\\u\\Documents\\evil.exe"},
  };
  for (const auto& c : cases) {
    CefRefPtr<RecordingDownloadCallback> callback(new RecordingDownloadCallback);
    client_->OnBeforeDownload(nullptr, nullptr, c.suggested, callback.get());
    EXPECT_EQ(callback->calls, 1);
    EXPECT_EQ(callback->path, c.proposed);
    EXPECT_TRUE(callback->dialog);
  }
}

}  // namespace
