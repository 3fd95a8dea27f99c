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

// Tests here load a page in a HostFrame of their own, send real messages to the browser's window
// and read from the RecordingClient what came of them: its keys for key events, its Events() for
// the menu. Two hooks on the client steer the menu: edit_menu changes the model before it is used,
// and run_menu answers in place of a shown menu. Tests that set a hook clear it at their end, as
// some of these lambdas refer to the test's locals.
class BrowserInputTest : public BrowserTestFixture {
 protected:
  // Expects a full URL, so tests with a page on the server pass server().Url(path). The frame
  // stays the caller's and has to outlive the use of the browser's window.
  CefRefPtr<CefBrowser> CreateLoaded(HostFrame& frame, CefRefPtr<RecordingClient> client, const std::string& url) {
    return CreateLoadedBrowser(frame, client, url);
  }
};

// Parts of a page where a person's right click finds them: a link, an image, a paragraph, two
// fields (the second shows its text as the title), and an area whose page cancels the menu.
const char kMenuPage[] =
    "<title>m</title><body style='margin:0'>"
    "<a href='/target' style='position:absolute;left:10px;top:10px;width:100px;height:20px'>link</a>"
    "<img src='data:image/gif;base64,R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw=='"
    " style='position:absolute;left:10px;top:50px;width:40px;height:40px'>"
    "<p style='position:absolute;left:10px;top:100px;margin:0;font:16px sans-serif'>some words here</p>"
    "<input value='typed text' onselect='document.title=\"selected\"'"
    " style='position:absolute;left:10px;top:140px;width:200px;height:24px'>"
    "<input oninput='document.title=this.value'"
    " style='position:absolute;left:10px;top:180px;width:200px;height:24px'>"
    "<div oncontextmenu='event.preventDefault()'"
    " style='position:absolute;left:10px;top:220px;width:100px;height:30px'>quiet</div>";

// Client coordinates that fall inside the boxes of kMenuPage. kLink at 30,20, for example, lies in
// the link's 10 to 110 by 10 to 30. This first point is to the right of every part, the widest of
// which end a little past 210. Whoever moves a part of the page has to move its point too.
const POINT kPlainSpot = {350, 60};
const POINT kLink = {30, 20};
const POINT kImage = {30, 70};
const POINT kWord = {22, 108};  // on "some"
const POINT kField = {50, 152};
const POINT kEmptyField = {50, 192};
const POINT kQuiet = {30, 235};

// Both messages are posted, so this returns before the page has seen the click; callers must pump
// until its effect shows. The button's flag is set on the press and absent on the release, as with
// a real mouse.
void RightClick(HWND hwnd, POINT point) {
  PostMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
  PostMessageW(hwnd, WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

// The last event of that name wins, and the result is empty when there was none. Tests therefore
// wait for an event's count first and read its detail afterwards.
std::string LastDetail(CefRefPtr<RecordingClient> client, const std::string& name) {
  std::string detail;
  for (const Event& event : client->Events()) {
    if (event.name == name)
      detail = event.detail;
  }
  return detail;
}

// Gives the form in which a menu target's record ends: kLink becomes "30,20".
std::string At(POINT point) {
  return std::to_string(point.x) + "," + std::to_string(point.y);
}

// One message to send, with its key, and what the resulting event must say: its type, and through
// kind whether it is a system key.
struct KeyCase {
  UINT message;
  WPARAM key;
  cef_key_event_type_t type;
  enum { kPlainKey, kSystemKey } kind;  // a system key comes with Alt or is F10
};

TEST_F(BrowserInputTest, KeyMessagesBecomeKeyEventsAskedBeforeAndAfterThePage) {
  // Covers key down and key up in the plain and the system form, and a character. The character
  // does not fit in one byte, so a cut to eight bits on the way would be noticed.
  const KeyCase cases[] = {
      {WM_KEYDOWN, VK_F5, KEYEVENT_RAWKEYDOWN, KeyCase::kPlainKey},
      {WM_SYSKEYDOWN, VK_F10, KEYEVENT_RAWKEYDOWN, KeyCase::kSystemKey},
      {WM_KEYUP, 'A', KEYEVENT_KEYUP, KeyCase::kPlainKey},
      {WM_SYSKEYUP, VK_F10, KEYEVENT_KEYUP, KeyCase::kSystemKey},
      {WM_CHAR, L'\x8ba2', KEYEVENT_CHAR, KeyCase::kPlainKey},
  };
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  HWND hwnd = CreateLoaded(frame, client, "about:blank")->GetHost()->GetWindowHandle();
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.key);
    // Cleared for each case, so a size of 1 below means that this one message made exactly one
    // event.
    client->keys.clear();
    // The value only has to be recognisable: it must come out unchanged as native_key_code.
    const LPARAM lparam = 0x00420001;
    // Sent and not posted: the event is already recorded when the call returns, so no pumping is
    // needed before the checks.
    SendMessageW(hwnd, c.message, c.key, lparam);
    ASSERT_EQ(1u, client->keys.size());
    const CefKeyEvent& event = client->keys[0];
    EXPECT_EQ(c.type, event.type);
    EXPECT_EQ(static_cast<int>(c.key), event.windows_key_code);
    EXPECT_EQ(static_cast<int>(lparam), event.native_key_code);
    EXPECT_EQ(c.kind == KeyCase::kSystemKey, event.is_system_key != 0);
    // Only character events are checked for a character; for the other types the key code is all
    // that is compared.
    if (c.type == KEYEVENT_CHAR) {
      EXPECT_EQ(static_cast<char16>(c.key), event.character);
    }
  }
  // None of the keys so far was consumed, so the two questions must have been asked equally often.
  EXPECT_EQ(client->Count("OnPreKeyEvent"), client->Count("OnKeyEvent"));

  client->consume_pre_key = true;
  // The count before the consumed key. It has to stay the same, since a key taken in OnPreKeyEvent
  // must not go on to OnKeyEvent.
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
  // Takes two of the runtime's items out and adds one that is not in its page menu, so the command
  // chosen below exists only through the client's change.
  client->edit_menu = [](CefRefPtr<CefMenuModel> model) {
    model->Remove(MENU_ID_PRINT);
    model->Remove(MENU_ID_VIEW_SOURCE);
    model->AddItem(MENU_ID_RELOAD_NOCACHE, "\xE5\x88\xB7\xE6\x96\xB0");
  };
  // Answers at once with the added command, so no menu window opens and no key or click is needed.
  client->run_menu = [](CefRefPtr<CefRunContextMenuCallback> callback) {
    callback->Continue(MENU_ID_RELOAD_NOCACHE, EVENTFLAG_NONE);
  };
  POINT point = {20, 30};
  // WM_CONTEXTMENU carries screen coordinates, so the point in the page is converted first.
  ClientToScreen(hwnd, &point);
  SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(point.x, point.y));
  // The first load came with CreateLoaded, so the second is the reload that the command set off.
  // After this wait, the events and requests read below are complete.
  ASSERT_TRUE(api::WaitForLoads(browser->GetIdentifier(), 2, 10000));

  std::string menu;
  for (const Event& event : client->Events()) {
    if (event.name == "OnBeforeContextMenu")
      menu = event.detail;
  }
  // The detail holds the menu as the client received it, which is why 131 and 132 are still listed
  // although edit_menu removes them.
  EXPECT_EQ("100 101 -1 131 132 flags=1", menu);  // back, forward, separator, print, view source; a page
  EXPECT_EQ((std::vector<std::string>{"OnBeforeContextMenu", "RunContextMenu", "OnContextMenuCommand",
                                      "OnContextMenuDismissed"}),
            client->Names({"OnBeforeContextMenu", "RunContextMenu", "OnContextMenuCommand", "OnContextMenuDismissed"}));
  // The runtime's own action for 103: a reload that skips the cache.
  ASSERT_EQ(2u, server().Requests().size());
  // Request 0 was the first load and request 1 the reload, which has to ask for a fresh copy.
  EXPECT_EQ("no-cache", server().Requests()[1].Header("Cache-Control"));
  client->edit_menu = nullptr;
  client->run_menu = nullptr;
}

// Presses keys in the popup menu that the runtime shows, from another
// thread, once the menu window is there.
void ChooseInMenu(std::vector<WPARAM> keys, std::atomic<bool>* done) {
  HWND menu = nullptr;
  // #32768 is the window class Windows gives to popup menus. The condition keeps the handle it
  // finds in menu, for the keys posted below.
  WaitFor("(menu = FindWindowW(L'#32768', nullptr)) != nullptr",
          [&menu](Seen& seen) { return seen((menu = FindWindowW(L"#32768", nullptr))) != nullptr; });
  for (WPARAM key : keys) {
    PostMessageW(menu, WM_KEYDOWN, key, 0);
    PostMessageW(menu, WM_KEYUP, key, 0);
  }
  *done = true;
}

// A way of leaving the menu and its result. loads_after is the browser's total, the first load
// included, and events are the menu events expected after the menu has been shown.
struct MenuCase {
  const char* name;
  std::vector<WPARAM> keys;
  int loads_after;
  std::vector<std::string> events;
};

TEST_F(BrowserInputTest, TheRuntimeShowsARealMenuWhenTheClientDoesNot) {
  server().Route("/page", Reply::Html("<title>p</title>"));
  // Down marks the menu's only item and Return picks it, which makes one reload: 1 + 1 = 2 loads.
  // Escape picks nothing, so the count stays at 1 and only the dismissal is reported.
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
    // Leaves a single item, so one press of Down is enough to reach it, whatever the runtime would
    // have offered.
    client->edit_menu = [](CefRefPtr<CefMenuModel> model) {
      model->Clear();
      model->AddItem(MENU_ID_RELOAD_NOCACHE, "Refresh");
    };
    std::atomic<bool> done{false};
    // Needs a thread of its own, because an open menu runs its own message loop and holds the main
    // thread until it closes. The keys are copied into the thread, but done is passed by address,
    // so the thread must be joined before this pass ends.
    std::thread chooser(ChooseInMenu, c.keys, &done);
    POINT point = {10, 10};
    ClientToScreen(hwnd, &point);
    // Posted, so the menu opens inside the pump below, by which time the chooser is already
    // looking for it.
    PostMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(point.x, point.y));
    EXPECT_TRUE(PumpUntil("OnContextMenuDismissed calls == 1",
                          [&client](Seen& seen) { return seen(client->Count("OnContextMenuDismissed")) == 1; }));
    chooser.join();
    // For the dismissed case the one load has already happened, so this asks for nothing new.
    EXPECT_TRUE(api::WaitForLoads(browser->GetIdentifier(), c.loads_after, 10000));
    EXPECT_EQ(c.events, client->Names({"OnContextMenuCommand", "OnContextMenuDismissed"}));
    client->edit_menu = nullptr;
  }
}

TEST_F(BrowserInputTest, AnEmptiedMenuIsNotShown) {
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  HWND hwnd = CreateLoaded(frame, client, "about:blank")->GetHost()->GetWindowHandle();
  // An empty model is the client's way of refusing a menu: the handler is still asked through
  // OnBeforeContextMenu, but the run step must not follow.
  client->edit_menu = [](CefRefPtr<CefMenuModel> model) { model->Clear(); };
  // Windows gives -1,-1 in place of a point when the menu is asked for from the keyboard.
  SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));  // the menu key
  EXPECT_TRUE(PumpUntil("OnBeforeContextMenu calls == 1",
                        [&client](Seen& seen) { return seen(client->Count("OnBeforeContextMenu")) == 1; }));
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
  // Builds a menu for the given flags with no click and no window. ids receives what is left after
  // edit_menu, while the recorded event shows the menu and flags that the client was given.
  ASSERT_TRUE(api::PrepareContextMenu(browser->GetIdentifier(), CM_TYPEFLAG_LINK | CM_TYPEFLAG_SELECTION, &ids));
  EXPECT_EQ((std::vector<int>{MENU_ID_COPY}), ids);  // a selection's menu, which had no print to remove
  EXPECT_EQ("113 flags=" + std::to_string(CM_TYPEFLAG_LINK | CM_TYPEFLAG_SELECTION),
            LastDetail(client, "OnBeforeContextMenu"));
  EXPECT_FALSE(FindWindowW(L"#32768", nullptr));  // Nothing was shown.
  // No browser has the identifier -1, so the answer is false.
  EXPECT_FALSE(api::PrepareContextMenu(-1, CM_TYPEFLAG_PAGE, &ids));
  client->edit_menu = nullptr;
}

// An empty result can mean that the clipboard could not be opened or that it holds no text; the
// caller cannot tell which.
std::wstring ClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr))
    return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    // The text is copied into the string before the unlock, since the pointer is meant for use
    // only while the data is locked.
    text = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

// Every successful open is followed by a close, because an open clipboard shuts out all other
// windows. False lets the test stop before it relies on an empty clipboard.
bool EmptyTheClipboard() {
  if (!OpenClipboard(nullptr))
    return false;
  EmptyClipboard();
  return CloseClipboard() != FALSE;
}

TEST_F(BrowserInputTest, ARightClickOpensTheMenuOfWhatIsUnderThePointer) {
  server().Route("/menu", Reply::Html(kMenuPage));
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<CefBrowser> browser = CreateLoaded(frame, client, server().Url("/menu"));
  HWND hwnd = browser->GetHost()->GetWindowHandle();
  ASSERT_TRUE(EmptyTheClipboard());  // a field offers paste only while the clipboard holds text
  // Cancels each menu at once, so no window stays open in the way of the next case's click.
  client->run_menu = [](CefRefPtr<CefRunContextMenuCallback> callback) { callback->Cancel(); };
  // The ids of the two stock menus in order, with -1 for a separator. They are compared as text
  // with the start of the OnBeforeContextMenu detail.
  const std::string page_menu = "100 101 -1 131 132";
  const std::string edit_menu = "110 111 -1 112 113 114 115 -1 116";
  enum Press { kRightClickOnly, kDoubleClickFirst };  // a double click selects the word under the pointer
  // Each case gives the click and both records it must leave. For the link, the target is its full
  // URL, an empty image and selection, 0 for editable, 0 for edit flags, and then "30,20".
  const struct {
    const char* what;
    POINT point;
    Press press;
    std::string ids;
    int flags;
    std::string target;  // link|image|selection|editable|edit flags|x,y
  } cases[] = {
      {"the page", kPlainSpot, kRightClickOnly, page_menu, CM_TYPEFLAG_PAGE, "|||0|0|" + At(kPlainSpot)},
      {"a link", kLink, kRightClickOnly, page_menu, CM_TYPEFLAG_PAGE | CM_TYPEFLAG_LINK,
       server().Url("/target") + "|||0|0|" + At(kLink)},
      {"an image", kImage, kRightClickOnly, page_menu, CM_TYPEFLAG_PAGE | CM_TYPEFLAG_MEDIA,
       "|data:image/gif;base64,R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==||0|0|" + At(kImage)},
      {"an editable field", kField, kRightClickOnly, edit_menu, CM_TYPEFLAG_PAGE | CM_TYPEFLAG_EDITABLE,
       "|||1|" + std::to_string(CM_EDITFLAG_CAN_SELECT_ALL) + "|" + At(kField)},
      {"a selected word", kWord, kDoubleClickFirst, "113", CM_TYPEFLAG_PAGE | CM_TYPEFLAG_SELECTION,
       "||some|0|" + std::to_string(CM_EDITFLAG_CAN_COPY) + "|" + At(kWord)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.press == kDoubleClickFirst) {
      // A double click as Windows reports it: press, release, the double-click message in place of
      // the second press, and a release. The flag for the held button goes with the presses only.
      for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        PostMessageW(hwnd, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(c.point.x, c.point.y));
    }
    // Taken before the click, so the wait is for this case's menu and is not satisfied by one from
    // an earlier case.
    const int menus = client->Count("OnBeforeContextMenu");
    RightClick(hwnd, c.point);
    ASSERT_TRUE(PumpUntil("OnBeforeContextMenu calls == menus + 1",
                          [&](Seen& seen) { return seen(client->Count("OnBeforeContextMenu")) == menus + 1; }));
    EXPECT_EQ(c.ids + " flags=" + std::to_string(c.flags), LastDetail(client, "OnBeforeContextMenu"));
    EXPECT_EQ(c.target, LastDetail(client, "ContextMenuTarget"));
  }
  // A page that cancels the event gets no menu: the next click's menu is the only one.
  const int menus = client->Count("OnBeforeContextMenu");
  // The two clicks are handled in order. If the quiet area did open a menu, it would come first,
  // and the target would end in 30,235 and not in 350,60.
  RightClick(hwnd, kQuiet);
  RightClick(hwnd, kPlainSpot);
  ASSERT_TRUE(PumpUntil("OnBeforeContextMenu calls == menus + 1",
                        [&](Seen& seen) { return seen(client->Count("OnBeforeContextMenu")) == menus + 1; }));
  EXPECT_EQ("|||0|0|" + At(kPlainSpot), LastDetail(client, "ContextMenuTarget"));
  client->run_menu = nullptr;
}

TEST_F(BrowserInputTest, TheMenusEditingCommandsWorkInThePageAndThroughTheClipboard) {
  server().Route("/menu", Reply::Html(kMenuPage));
  HostFrame frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<CefBrowser> browser = CreateLoaded(frame, client, server().Url("/menu"));
  HWND hwnd = browser->GetHost()->GetWindowHandle();
  // The expected edit flags below depend on this: with text on the clipboard, the field would
  // offer paste as well.
  ASSERT_TRUE(EmptyTheClipboard());
  // The hook reads this variable when a menu is answered, not when the hook is set. Its value has
  // to be in place before the click that opens the menu.
  int command = 0;
  client->run_menu = [&command](CefRefPtr<CefRunContextMenuCallback> callback) {
    callback->Continue(command, EVENTFLAG_NONE);
  };
  // Opens the menu at a point, answers it with the given command and waits for one more
  // OnContextMenuCommand. That shows the command was given, not that the page has already acted on
  // it, so callers wait for the effect separately.
  auto choose = [&](POINT point, int id) {
    command = id;
    const int chosen = client->Count("OnContextMenuCommand");
    RightClick(hwnd, point);
    return PumpUntil("OnContextMenuCommand calls == chosen + 1",
                     [&](Seen& seen) { return seen(client->Count("OnContextMenuCommand")) == chosen + 1; });
  };
  ASSERT_TRUE(choose(kField, MENU_ID_SELECT_ALL));
  // As a person would, the next click waits until the selection shows (the command and the click
  // reach the page by different ways).
  ASSERT_TRUE(PumpUntil("LastDetail(client, 'OnTitleChange') == 'selected'",
                        [&](Seen& seen) { return seen(LastDetail(client, "OnTitleChange")) == "selected"; }));
  ASSERT_TRUE(choose(kField, MENU_ID_COPY));
  // The target was recorded when the menu opened, before the copy was carried out. That is why the
  // paste flag is missing here although the clipboard holds text right afterwards.
  EXPECT_EQ("||typed text|1|" +
                std::to_string(CM_EDITFLAG_CAN_SELECT_ALL | CM_EDITFLAG_CAN_COPY | CM_EDITFLAG_CAN_CUT |
                               CM_EDITFLAG_CAN_DELETE) +
                "|" + At(kField),
            LastDetail(client, "ContextMenuTarget"))
      << "the whole field was selected, and the clipboard was empty";
  EXPECT_EQ(L"typed text", ClipboardText());
  // The right click also gives this field the focus, and its oninput puts the pasted value into
  // the title, where the wait below finds it.
  ASSERT_TRUE(choose(kEmptyField, MENU_ID_PASTE));
  EXPECT_TRUE(PumpUntil("LastDetail(client, 'OnTitleChange') == 'typed text'",
                        [&](Seen& seen) { return seen(LastDetail(client, "OnTitleChange")) == "typed text"; }));
  // The menu key opens the menu of the focused field.
  command = 0;
  const int menus = client->Count("OnBeforeContextMenu");
  // There is no point to go by, so the focused field decides which menu opens: the editing menu is
  // expected, not the page's.
  PostMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
  ASSERT_TRUE(PumpUntil("OnBeforeContextMenu calls == menus + 1",
                        [&](Seen& seen) { return seen(client->Count("OnBeforeContextMenu")) == menus + 1; }));
  EXPECT_EQ("110 111 -1 112 113 114 115 -1 116 flags=" + std::to_string(CM_TYPEFLAG_PAGE | CM_TYPEFLAG_EDITABLE),
            LastDetail(client, "OnBeforeContextMenu"));
  client->run_menu = nullptr;
}

}  // namespace
}  // namespace browser_tests
