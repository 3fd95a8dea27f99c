// Keys and the context menu of a browser window, through real window
// messages.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "cef_standin/browser_test_api.h"
#include "support/browser_host_frame.h"
#include "support/browser_recording_client.h"
#include "support/browser_test_fixture.h"

namespace browser_tests {
namespace {

namespace api = cef_standin::browser_test;
using test_server::Reply;

class BrowserInputTest : public BrowserTestFixture {
 protected:
  CefRefPtr<CefBrowser> CreateLoaded(HostFrame& frame, CefRefPtr<RecordingClient> client, const std::string& url) {
    EXPECT_TRUE(CefBrowserHost::CreateBrowser(ChildInfo(frame.hwnd()), client.get(), url, CefBrowserSettings(),
                                              nullptr));
    EXPECT_TRUE(PumpUntil([&client] { return client->browser() != nullptr; }));
    CefRefPtr<CefBrowser> browser = client->browser();
    EXPECT_TRUE(api::WaitForLoads(browser->GetIdentifier(), 1, 10000));
    frame.set_browser(browser);
    return browser;
  }
};

struct KeyCase {
  UINT message;
  WPARAM key;
  cef_key_event_type_t type;
  bool system;
};

TEST_F(BrowserInputTest, KeyMessagesBecomeKeyEventsAskedBeforeAndAfterThePage) {
  const KeyCase cases[] = {
      {WM_KEYDOWN, VK_F5, KEYEVENT_RAWKEYDOWN, false},
      {WM_SYSKEYDOWN, VK_F10, KEYEVENT_RAWKEYDOWN, true},
      {WM_KEYUP, 'A', KEYEVENT_KEYUP, false},
      {WM_SYSKEYUP, VK_F10, KEYEVENT_KEYUP, true},
      {WM_CHAR, L'\x8ba2', KEYEVENT_CHAR, false},
  };
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  HWND hwnd = CreateLoaded(frame, client, "about:blank")->GetHost()->GetWindowHandle();
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.key);
    client->keys.clear();
    const LPARAM lparam = 0x00420001;
    SendMessageW(hwnd, c.message, c.key, lparam);
    ASSERT_EQ(1u, client->keys.size());
    const CefKeyEvent& event = client->keys[0];
    EXPECT_EQ(c.type, event.type);
    EXPECT_EQ(static_cast<int>(c.key), event.windows_key_code);
    EXPECT_EQ(static_cast<int>(lparam), event.native_key_code);
    EXPECT_EQ(c.system, event.is_system_key != 0);
    if (c.type == KEYEVENT_CHAR) {
      EXPECT_EQ(static_cast<char16>(c.key), event.character);
    }
  }
  EXPECT_EQ(client->Count("OnPreKeyEvent"), client->Count("OnKeyEvent"));

  client->consume_pre_key = true;
  const int key_events = client->Count("OnKeyEvent");
  SendMessageW(hwnd, WM_KEYDOWN, VK_F11, 0);
  EXPECT_EQ(key_events, client->Count("OnKeyEvent"));  // consumed: no further
}

TEST_F(BrowserInputTest, TheClientsOwnMenuAnswersThroughTheCallback) {
  server().Route("/page", Reply::Html("<title>p</title>"));
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<CefBrowser> browser = CreateLoaded(frame, client, server().Url("/page"));
  HWND hwnd = browser->GetHost()->GetWindowHandle();
  client->edit_menu = [](CefRefPtr<CefMenuModel> model) {
    model->Remove(MENU_ID_PRINT);
    model->Remove(MENU_ID_VIEW_SOURCE);
    model->AddItem(MENU_ID_RELOAD_NOCACHE, "\xE5\x88\xB7\xE6\x96\xB0");
  };
  client->run_menu = [](CefRefPtr<CefRunContextMenuCallback> callback) {
    callback->Continue(MENU_ID_RELOAD_NOCACHE, EVENTFLAG_NONE);
  };
  POINT point = {20, 30};
  ClientToScreen(hwnd, &point);
  SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(point.x, point.y));
  ASSERT_TRUE(api::WaitForLoads(browser->GetIdentifier(), 2, 10000));

  std::string menu;
  for (const Event& event : client->Events()) {
    if (event.name == "OnBeforeContextMenu")
      menu = event.detail;
  }
  EXPECT_EQ("100 101 -1 131 132 flags=1", menu);  // back, forward, separator, print, view source; a page
  EXPECT_EQ((std::vector<std::string>{"OnBeforeContextMenu", "RunContextMenu", "OnContextMenuCommand",
                                      "OnContextMenuDismissed"}),
            client->Names({"OnBeforeContextMenu", "RunContextMenu", "OnContextMenuCommand",
                           "OnContextMenuDismissed"}));
  // The runtime's own action for 103: a reload that skips the cache.
  ASSERT_EQ(2u, server().Requests().size());
  EXPECT_EQ("no-cache", server().Requests()[1].Header("Cache-Control"));
  client->edit_menu = nullptr;
  client->run_menu = nullptr;
}

// Presses keys in the popup menu that the runtime shows, from another
// thread, once the menu window is there.
void ChooseInMenu(std::vector<WPARAM> keys, std::atomic<bool>* done) {
  const ULONGLONG deadline = GetTickCount64() + 10000;
  HWND menu = nullptr;
  while (!(menu = FindWindowW(L"#32768", nullptr)) && GetTickCount64() < deadline)
    WaitForSingleObject(GetCurrentThread(), 20);
  for (WPARAM key : keys) {
    PostMessageW(menu, WM_KEYDOWN, key, 0);
    PostMessageW(menu, WM_KEYUP, key, 0);
  }
  *done = true;
}

struct MenuCase {
  const char* name;
  std::vector<WPARAM> keys;
  int loads_after;
  std::vector<std::string> events;
};

TEST_F(BrowserInputTest, TheRuntimeShowsARealMenuWhenTheClientDoesNot) {
  server().Route("/page", Reply::Html("<title>p</title>"));
  const MenuCase cases[] = {
      {"chosen", {VK_DOWN, VK_RETURN}, 2, {"OnContextMenuCommand", "OnContextMenuDismissed"}},
      {"dismissed", {VK_ESCAPE}, 1, {"OnContextMenuDismissed"}},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    HostFrame frame;
    CefRefPtr<RecordingClient> client = new RecordingClient;
    CefRefPtr<CefBrowser> browser = CreateLoaded(frame, client, server().Url("/page"));
    HWND hwnd = browser->GetHost()->GetWindowHandle();
    client->edit_menu = [](CefRefPtr<CefMenuModel> model) {
      model->Clear();
      model->AddItem(MENU_ID_RELOAD_NOCACHE, "Refresh");
    };
    std::atomic<bool> done{false};
    std::thread chooser(ChooseInMenu, c.keys, &done);
    POINT point = {10, 10};
    ClientToScreen(hwnd, &point);
    PostMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(point.x, point.y));
    EXPECT_TRUE(PumpUntil([&client] { return client->Count("OnContextMenuDismissed") == 1; }));
    chooser.join();
    EXPECT_TRUE(api::WaitForLoads(browser->GetIdentifier(), c.loads_after, 10000));
    EXPECT_EQ(c.events, client->Names({"OnContextMenuCommand", "OnContextMenuDismissed"}));
    client->edit_menu = nullptr;
  }
}

TEST_F(BrowserInputTest, AnEmptiedMenuIsNotShown) {
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  HWND hwnd = CreateLoaded(frame, client, "about:blank")->GetHost()->GetWindowHandle();
  client->edit_menu = [](CefRefPtr<CefMenuModel> model) { model->Clear(); };
  SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));  // the menu key
  EXPECT_EQ(1, client->Count("OnBeforeContextMenu"));
  EXPECT_EQ(0, client->Count("RunContextMenu"));
  client->edit_menu = nullptr;
}

TEST_F(BrowserInputTest, APreparedMenuCarriesTheAskedTypeFlagsAndTheClientsChanges) {
  server().Route("/page", Reply::Html("<title>p</title>"));
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<CefBrowser> browser = CreateLoaded(frame, client, server().Url("/page"));
  client->edit_menu = [](CefRefPtr<CefMenuModel> model) { model->Remove(MENU_ID_PRINT); };
  std::vector<int> ids;
  ASSERT_TRUE(api::PrepareContextMenu(browser->GetIdentifier(), CM_TYPEFLAG_LINK | CM_TYPEFLAG_SELECTION, &ids));
  EXPECT_EQ((std::vector<int>{MENU_ID_BACK, MENU_ID_FORWARD, -1, MENU_ID_VIEW_SOURCE}), ids);
  EXPECT_EQ("100 101 -1 131 132 flags=" + std::to_string(CM_TYPEFLAG_LINK | CM_TYPEFLAG_SELECTION),
            client->Events().back().detail);
  EXPECT_FALSE(FindWindowW(L"#32768", nullptr));  // Nothing was shown.
  EXPECT_FALSE(api::PrepareContextMenu(-1, CM_TYPEFLAG_PAGE, &ids));
  client->edit_menu = nullptr;
}

}  // namespace
}  // namespace browser_tests
