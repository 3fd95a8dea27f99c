// Drags a person starts in a real page with the window's mouse: the drag
// handler sees what is dragged and the operations allowed; refused, the drag
// ends in the page without a drop; allowed, it drops where the button comes up.
#include <gtest/gtest.h>

#include <string>

#include "cef_standin/browser_test_api.h"
#include "support/browser_host_frame.h"
#include "support/browser_recording_client.h"
#include "support/browser_test_fixture.h"

namespace browser_tests {
namespace {

namespace api = cef_standin::browser_test;
using test_server::Reply;

// A link, a paragraph and a drop zone; the title lists the drop's data and the drag's end.
const char kDragPage[] =
    "<title>-</title><body style='margin:0;font:16px sans-serif'>"
    "<a href='/target' style='position:absolute;left:10px;top:10px;width:100px;height:20px'>order 7</a>"
    "<p id='words' style='position:absolute;left:10px;top:60px;margin:0'>some words</p>"
    "<div id='zone' style='position:absolute;left:200px;top:100px;width:200px;height:100px;"
    "background:#10a030'></div>"
    "<script>"
    "const heard = [];"
    "function report(text) { heard.push(text); document.title = heard.join(' '); }"
    "zone.addEventListener('dragover', e => e.preventDefault());"
    "zone.addEventListener('drop', e => { e.preventDefault();"
    "  report('drop:' + (e.dataTransfer.getData('text/uri-list') || e.dataTransfer.getData('text/plain'))); });"
    "addEventListener('dragend', e => report('end:' + e.dataTransfer.dropEffect));"
    "</script>";

class BrowserDragTest : public BrowserTestFixture {
 protected:
  std::string LastTitle(CefRefPtr<RecordingClient> client) {
    std::string title;
    for (const Event& event : client->Events()) {
      if (event.name == "OnTitleChange")
        title = event.detail;
    }
    return title;
  }
};

void Mouse(HWND window, UINT message, WPARAM buttons, POINT point) {
  PostMessageW(window, message, buttons, MAKELPARAM(point.x, point.y));
}

TEST_F(BrowserDragTest, TheHandlerSeesEachDragAndRefusingCancelsIt) {
  server().Route("/drag", Reply::Html(kDragPage));
  server().Route("/target", Reply::Html("<title>target</title>"));
  const POINT kLink = {30, 20};
  const POINT kWords = {20, 68};
  const POINT kZone = {300, 150};
  const std::string link_url = server().Url("/target");
  enum Answer { kAllows, kRefuses };  // the client's answer to OnDragEnter
  const struct {
    const char* what;
    POINT start;
    Answer answer;
    const char* link_url;  // "link": the link's
    const char* link_title;
    const char* text;
    const char* heard_prefix;  // the page's report
  } cases[] = {
      {"a link, allowed", kLink, kAllows, "link", "order 7", "link", "drop:link end:"},
      {"a link, refused", kLink, kRefuses, "link", "order 7", "link", "end:none"},
      {"selected text, allowed", kWords, kAllows, "", "", "some words", "drop:some words end:"},
      {"selected text, refused", kWords, kRefuses, "", "", "some words", "end:none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HostFrame frame;
    CefRefPtr<RecordingClient> client = new RecordingClient;
    client->cancel_drag = c.answer == kRefuses;
    CefRefPtr<CefBrowser> browser = CreateLoadedBrowser(frame, client, server().Url("/drag"));
    ASSERT_TRUE(browser);
    const HWND window = browser->GetHost()->GetWindowHandle();
    // The engine takes input once it has shown the page.
    ASSERT_TRUE(PumpUntil("the page painted", [window] {
      HDC dc = GetDC(window);
      const COLORREF pixel = GetPixel(dc, 300, 150);
      ReleaseDC(window, dc);
      return pixel == RGB(16, 160, 48);
    }));
    // Scripts and input reach the page by different ways: the press waits until the words are selected.
    browser->GetMainFrame()->ExecuteJavaScript("getSelection().selectAllChildren(words); report('selected')", "", 0);
    ASSERT_TRUE(PumpUntil("LastTitle(client) == 'selected'",
                          [&](Seen& seen) { return seen(LastTitle(client)) == "selected"; }));

    // Press, move until the page starts its drag, then carry it to the zone and let go.
    Mouse(window, WM_MOUSEMOVE, 0, c.start);
    Mouse(window, WM_LBUTTONDOWN, MK_LBUTTON, c.start);
    for (int step = 1; step <= 4; ++step)
      Mouse(window, WM_MOUSEMOVE, MK_LBUTTON, POINT{c.start.x + 10 * step, c.start.y + 5 * step});
    ASSERT_TRUE(
        PumpUntil("OnDragEnter calls == 1", [&client](Seen& seen) { return seen(client->Count("OnDragEnter")) == 1; }));
    for (int step = 1; step <= 3; ++step)
      Mouse(window, WM_MOUSEMOVE, MK_LBUTTON,
            POINT{c.start.x + (kZone.x - c.start.x) * step / 3, c.start.y + (kZone.y - c.start.y) * step / 3});
    Mouse(window, WM_LBUTTONUP, 0, kZone);

    // "link" stands for the link's URL.
    const auto with_url = [&link_url](std::string text) {
      const size_t placeholder = text.find("link");
      return placeholder == std::string::npos ? text : text.replace(placeholder, 4, link_url);
    };
    const std::string heard = "selected " + with_url(c.heard_prefix);
    ASSERT_TRUE(PumpUntil("LastTitle(client).compare(0, heard.size(), heard) == 0", [&](Seen& seen) {
      return seen(LastTitle(client).compare(0, heard.size(), heard)) == 0;
    })) << LastTitle(client);
    if (c.answer == kAllows) {
      EXPECT_NE("none", LastTitle(client).substr(heard.size()));
    }
    EXPECT_EQ(1, client->Count("OnDragEnter"));
    EXPECT_EQ(with_url(c.link_url), client->last_drag.link_url);
    EXPECT_EQ(c.link_title, client->last_drag.link_title);
    EXPECT_EQ(with_url(c.text), client->last_drag.text);
    EXPECT_TRUE(client->last_drag.read_only);
    EXPECT_TRUE(client->last_drag.mask & DRAG_OPERATION_COPY) << client->last_drag.mask;
    if (*c.link_url) {
      EXPECT_TRUE(client->last_drag.mask & DRAG_OPERATION_LINK) << client->last_drag.mask;
    }

    // The page takes clicks as before: the link still navigates.
    Mouse(window, WM_LBUTTONDOWN, MK_LBUTTON, kLink);
    Mouse(window, WM_LBUTTONUP, 0, kLink);
    EXPECT_TRUE(PumpUntil("browser->GetMainFrame()->GetURL().ToString() == link_url",
                          [&](Seen& seen) { return seen(browser->GetMainFrame()->GetURL().ToString()) == link_url; }));
    browser->GetHost()->CloseBrowser(true);
    ASSERT_TRUE(PumpUntil("the browser to close", [&client] { return client->closed(); }));
  }
}

}  // namespace
}  // namespace browser_tests
