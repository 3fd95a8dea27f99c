// Objects that go while others still point at them, and doors that must close: a browser window
// host deleted before its client, a frame object dropped while its window exists, a frame
// destroyed inside its menu loop, the developer-tools frame's dropped menu, and popups asked for
// while the window manager goes.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "cef_standin/test_api.h"
#include "src/browser/app_context_impl.h"
#include "src/browser/browser_window.h"
#include "src/browser/ui_message_loop.h"
#include "src/browser/window_manager.h"
#include "src/browser/windowed_browser_client.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/window_lookup.h"

namespace {

namespace page = cef_standin::browser_test;

// Records what reaches it, frame-side.
class RecordingFrame : public BrowserWindowDelegate, public RootWindowDelegate {
 public:
  void BrowserCreated(CefRefPtr<CefBrowser>) override { events.push_back("created"); }
  void BrowserWindowDestroyed() override { events.push_back("browser window destroyed"); }
  void SetAddress(const std::string&) override { events.push_back("address"); }
  void SetTitle(const std::string& title) override { events.push_back("title " + title); }
  void SetFullscreen(bool) override { events.push_back("fullscreen"); }
  void SetDraggableRegions(const std::vector<CefDraggableRegion>&) override { events.push_back("regions"); }
  CefRefPtr<CefRequestContext> RequestContextFor(RootWindowWin*) override { return nullptr; }
  void RootWindowDestroyed(RootWindowWin*) override { events.push_back("frame reported gone"); }
  void RootWindowHidden(RootWindowWin*) override { events.push_back("frame hidden"); }

  std::vector<std::string> events;
};

using LifeFaultsRuntimeTest = RuntimeFixture;

// While the program ends the main loop may already be gone: a browser window host and its client
// still go quietly, on the UI thread or on another.
TEST(LifeFaultsWithoutLoopTest, ABrowserWindowHostGoesWithoutALoop) {
  ASSERT_EQ(UiMessageLoop::Get(), nullptr);
  RecordingFrame frame;
  CefRefPtr<BrowserClient> client;
  {
    BrowserWindow browser_window(&frame, std::string());
    CefWindowInfo window_info;
    CefRefPtr<CefClient> given;
    CefBrowserSettings settings;
    browser_window.PreparePopup(nullptr, window_info, given, settings);
    client = static_cast<BrowserClient*>(given.get());
  }  // Detaches its client.
  std::thread([&] { client->DetachOwner(); }).join();
  EXPECT_TRUE(frame.events.empty());
}

// Drops every task at once, on the posting thread, as the runtime does once it is shutting down.
class RefusingUiMessageLoop : public UiMessageLoop {
 public:
  int Run() override { return 0; }
  void Quit() override {}
  void PostTask(CefRefPtr<CefTask> task) override { task = nullptr; }
  bool IsUiThread() override { return GetCurrentThreadId() == ui_thread_; }

 private:
  const DWORD ui_thread_ = GetCurrentThreadId();
};

// A frame whose last reference goes on another thread while the runtime refuses the delete task:
// its window is not destroyed from that thread (which cannot), but closed on its own.
TEST(LifeFaultsWithoutLoopTest, AFrameDeletedOnAnotherThreadClosesItsWindowOnItsOwn) {
  AppContextImpl context(nullptr, /*quit_on_last_window=*/false);  // The frame's class colour.
  RefusingUiMessageLoop loop;
  CefRefPtr<RootWindowWin> root = new RootWindowWin();
  RecordingFrame delegate;
  CefWindowInfo window_info;
  CefRefPtr<CefClient> client;
  CefBrowserSettings settings;
  root->InitForPopup(&delegate, FrameKind::kPopup, 0, CefPopupFeatures(), window_info, client, settings);
  root->BrowserCreated(nullptr);  // A popup frame makes its window as its browser arrives.
  const HWND frame = root->GetWindowHandle();
  ASSERT_TRUE(IsWindow(frame));
  client = nullptr;
  std::atomic<bool> released{false};
  std::thread other([&] {
    root = nullptr;
    released = true;
  });
  // The UI thread does not pump meanwhile, as when it waits for the runtime's threads to end.
  EXPECT_TRUE(test_support::WaitFor(
      "the release on the other thread", [&] { return released.load(); }, 5000))
      << "the release on another thread waited for the UI thread to destroy the window";
  EXPECT_TRUE(test_support::PumpUntil("the released frame's window gone", [&] { return released && !IsWindow(frame); }))
      << "the frame's window outlived it";
  other.join();
  EXPECT_TRUE(delegate.events.empty());
}

TEST_F(LifeFaultsRuntimeTest, AClientOutlivingItsBrowserWindowReportsToNobody) {
  RecordingFrame frame;
  auto browser_window = std::make_unique<BrowserWindow>(&frame, std::string());
  CefWindowInfo window_info;
  CefRefPtr<CefClient> client;
  CefBrowserSettings settings;
  browser_window->PreparePopup(nullptr, window_info, client, settings);
  ASSERT_TRUE(client);
  browser_window.reset();  // The runtime still holds the client.
  client->GetDisplayHandler()->OnTitleChange(nullptr, "late");
  ASSERT_TRUE(test_support::FlushUiTasks());
  EXPECT_TRUE(frame.events.empty());
}

TEST_F(LifeFaultsRuntimeTest, WithoutAWindowManagerAPopupIsCancelled) {
  CefRefPtr<BrowserClient> client = new WindowedBrowserClient(nullptr, std::string());
  CefWindowInfo window_info;
  CefRefPtr<CefClient> popup_client;
  CefBrowserSettings settings;
  bool no_javascript_access = false;
  EXPECT_TRUE(client->OnBeforePopup(nullptr, nullptr, "http://127.0.0.1/popup", "", WOD_NEW_POPUP, true,
                                    CefPopupFeatures(), window_info, popup_client, settings, &no_javascript_access));
  EXPECT_FALSE(popup_client);
  EXPECT_EQ(window_info.parent_window, nullptr);
}

// The IO thread keeps asking for popup frames while the UI thread deletes the manager: every
// answer is a whole frame or a refusal, and the hidden window's handle reads null once it went.
TEST_F(LifeFaultsRuntimeTest, PopupsAskedForWhileTheManagerGoesAreRefusedCleanly) {
  auto manager = std::make_unique<WindowManager>(/*quit_on_last_window=*/false);
  std::atomic<bool> stop{false};
  std::atomic<int> made{0}, refused{0};
  std::thread io_thread([&] {
    while (!stop) {
      CefWindowInfo window_info;
      CefRefPtr<CefClient> client;
      CefBrowserSettings settings;
      CefRefPtr<RootWindowWin> frame =
          WindowManager::OpenPopupRootWindow(FrameKind::kPopup, 0, CefPopupFeatures(), window_info, client, settings);
      (frame ? made : refused)++;
      if (frame && (!client || !window_info.parent_window))
        ADD_FAILURE() << "a frame without client or hidden parent";
      // Keeps pace with the UI thread: the next request once this frame was tracked (or dropped).
      const ULONGLONG deadline = GetTickCount64() + 5000;
      while (frame && !frame->HasOneRef() && GetTickCount64() < deadline)
        SwitchToThread();
    }
  });
  EXPECT_TRUE(test_support::PumpUntil("more than 50 popup frames made",
                                      [&](test_support::Seen& seen) { return seen(made.load()) > 50; }));
  manager.reset();
  EXPECT_EQ(TempWindowWin::GetWindowHandle(), nullptr);
  EXPECT_TRUE(test_support::PumpUntil("more than 50 popups refused",
                                      [&](test_support::Seen& seen) { return seen(refused.load()) > 50; }));
  stop = true;
  io_thread.join();
  ASSERT_TRUE(test_support::FlushUiTasks());  // Frames whose tracking came too late just go.
}

class LifeFaultsTest : public ShellFixture {
 protected:
  CefRefPtr<RootWindowWin> OpenWithBrowser() {
    CefRefPtr<RootWindowWin> root = manager().OpenRootWindow(CefRect(), ServiceUrl() + "/page?title=T");
    EXPECT_TRUE(PumpUntil("the frame's browser", [&] { return root->GetBrowser() != nullptr; }));
    return root;
  }
};

TEST_F(LifeFaultsTest, AFrameObjectDroppedBeforeItsWindowTakesTheWindowAlong) {
  RecordingFrame delegate;
  CefRefPtr<RootWindowWin> root = new RootWindowWin();
  root->InitForUrl(&delegate, CefRect(), CefBrowserSettings(), ServiceUrl() + "/page?title=T");
  ASSERT_TRUE(PumpUntil("the frame's browser", [&] { return root->GetBrowser() != nullptr; }));
  const HWND frame = root->GetWindowHandle();
  root = nullptr;  // The last reference: nobody tracks this frame.
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_TRUE(
      PumpUntil("every browser closed", [](test_support::Seen& seen) { return seen(page::Browsers().size()) == 0; }));
  ASSERT_TRUE(test_support::FlushUiTasks());
  EXPECT_TRUE(delegate.events.empty());  // Nothing reached the deleted frame or its delegate.
  EXPECT_EQ(page::LiveCount("held_client"), 0);
}

// The runtime makes a browser whose prepared frame already gave up waiting for it (its client
// reports to nobody). The browser closes without taking along the hidden window it sits in:
// later popups and developer tools still open there.
TEST_F(LifeFaultsTest, ABrowserWhoseFrameGaveUpClosesAndLeavesTheHiddenWindowToLaterPopups) {
  static std::atomic<int> closed{0};
  page::SetLifeSpanObserver(+[](const char* callback, int) {
    if (std::string(callback) == "OnBeforeClose")
      ++closed;
  });
  CefRefPtr<RootWindowWin> root = OpenWithBrowser();
  const HWND hidden = TempWindowWin::GetWindowHandle();
  CefWindowInfo window_info;
  CefRefPtr<CefClient> client;
  CefBrowserSettings settings;
  // Prepared for a browser that has closed: the manager drops the frame as it tracks it.
  constexpr int kClosedOpener = 99999;
  ASSERT_TRUE(WindowManager::OpenPopupRootWindow(FrameKind::kPopup, kClosedOpener, CefPopupFeatures(), window_info,
                                                 client, settings));
  ASSERT_TRUE(test_support::FlushUiTasks());
  ASSERT_EQ(manager().RootWindowCount(), 1u);
  // The runtime makes the browser all the same, inside the hidden window.
  ASSERT_TRUE(CefBrowserHost::CreateBrowser(window_info, client, ServiceUrl() + "/page?title=Late", settings, nullptr));
  client = nullptr;
  EXPECT_TRUE(PumpUntil("the late browser closed, one browser left",
                        [&](test_support::Seen& seen) { return closed == 1 && seen(page::Browsers().size()) == 1; }))
      << "the late browser did not close; browsers: " << page::Browsers().size();
  page::SetLifeSpanObserver(nullptr);
  ASSERT_TRUE(test_support::FlushUiTasks());
  EXPECT_TRUE(IsWindow(hidden)) << "closing the late browser destroyed the hidden window";

  ASSERT_TRUE(page::RunScript(root->GetBrowser()->GetIdentifier(),
                              "window.open('" + ServiceUrl() + "/page?title=Popup', '', 'width=300,height=200')"));
  EXPECT_TRUE(PumpUntil("two visible frames (the popup opened)", [](test_support::Seen& seen) {
    return seen(test_support::VisibleFrames().size()) == 2;
  })) << "the popup never opened";
  SendMessageW(root->GetBrowser()->GetHost()->GetWindowHandle(), WM_KEYDOWN, VK_F11, 1);
  EXPECT_TRUE(PumpUntil("three visible frames (F11 opened the tools)", [](test_support::Seen& seen) {
    return seen(test_support::VisibleFrames().size()) == 3;
  })) << "F11 opened no tools";
  CloseEveryFrame();
}

TEST_F(LifeFaultsTest, AFrameDestroyedInsideItsMenuLoopEndsTheModalLoop) {
  CefRefPtr<RootWindowWin> root = OpenWithBrowser();
  SendMessageW(root->GetWindowHandle(), WM_ENTERMENULOOP, FALSE, 0);
  ASSERT_TRUE(cef_standin::test::OSModalLoop());
  root->GetBrowser()->GetHost()->CloseBrowser(true);  // The menu loop never reports its end.
  ASSERT_TRUE(
      PumpUntil("the main loop to quit", [&](test_support::Seen& seen) { return seen(loop().quit_count()) > 0; }));
  EXPECT_FALSE(cef_standin::test::OSModalLoop());
}

// Remembers the menu each new frame window of this thread starts with (its class menu).
class ClassMenuWatch {
 public:
  ClassMenuWatch() { hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, GetCurrentThreadId()); }
  ~ClassMenuWatch() { UnhookWindowsHookEx(hook_); }
  static inline std::vector<std::pair<HWND, HMENU>> menus;

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wparam, LPARAM lparam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (code == HC_ACTION && message->message == WM_CREATE &&
        test_support::ClassName(message->hwnd) == test_support::kFrameClass)
      menus.emplace_back(message->hwnd, GetMenu(message->hwnd));
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }
  HHOOK hook_;
};

TEST_F(LifeFaultsTest, TheDeveloperToolsFillTheirFrameWhoseDroppedMenuIsDestroyed) {
  CefRefPtr<RootWindowWin> root = OpenWithBrowser();
  const int inspected = root->GetBrowser()->GetIdentifier();
  ClassMenuWatch watch;
  SendMessageW(root->GetBrowser()->GetHost()->GetWindowHandle(), WM_KEYDOWN, VK_F11, 1);
  page::BrowserInfo tools;
  ASSERT_TRUE(PumpUntil("a visible frame of another browser", [&] {
    for (const page::BrowserInfo& browser : page::Browsers()) {
      if (browser.id != inspected && IsWindowVisible(test_support::FrameOf(browser.window)))
        tools = browser;
    }
    return tools.id != 0;
  }));
  const HWND tools_frame = test_support::FrameOf(tools.window);
  RECT client = {}, browser = {};
  GetClientRect(tools_frame, &client);
  GetWindowRect(tools.window, &browser);
  MapWindowPoints(nullptr, tools_frame, reinterpret_cast<POINT*>(&browser), 2);
  EXPECT_TRUE(EqualRect(&client, &browser)) << "tools " << browser.right << "x" << browser.bottom << ", frame client "
                                            << client.right << "x" << client.bottom;
  EXPECT_FALSE(GetMenu(tools_frame));
  ASSERT_EQ(ClassMenuWatch::menus.size(), 1u);
  EXPECT_EQ(ClassMenuWatch::menus[0].first, tools_frame);
  EXPECT_TRUE(ClassMenuWatch::menus[0].second);
  EXPECT_FALSE(IsMenu(ClassMenuWatch::menus[0].second)) << "the menu the tools frame dropped still exists";
  CloseEveryFrame();
}

}  // namespace
