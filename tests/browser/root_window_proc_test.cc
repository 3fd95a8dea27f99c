// The frame's window procedure row by row, through real windows: what the frame does with each
// message, what it answers, and whether the message goes on to DefWindowProcW.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "cef_standin/test_api.h"
#include "resource.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/window_lookup.h"

namespace {

namespace page = cef_standin::browser_test;

// The import-address-table entry through which `module` calls `function` of `dll`, or null.
void** ImportSlot(HMODULE module, const char* dll, const char* function) {
  // An HMODULE is the address the module is loaded at, and every offset in its headers is relative
  // to that address, hence the repeated additions to base.
  auto* base = reinterpret_cast<BYTE*>(module);
  const auto* nt =
      reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!imports.VirtualAddress)
    return nullptr;
  // The descriptor array carries no count. It ends at an entry whose Name is 0.
  for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name; ++entry) {
    // DLL names are compared without regard to case. A descriptor without OriginalFirstThunk is
    // skipped because its names cannot be read any more: the loader has overwritten the FirstThunk
    // array with addresses.
    if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), dll) != 0 || !entry->OriginalFirstThunk)
      continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
    // The two arrays run in parallel. The name at index 3 of names belongs to the address at index
    // 3 of slots, so both pointers must advance together, also past entries that are skipped.
    for (; names->u1.AddressOfData; ++names, ++slots) {
      // An import by ordinal holds a number where the others hold an offset to a name, so it must
      // be passed over before AddressOfData is used as an offset.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
        continue;
      const auto* by_name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), function) == 0)
        return reinterpret_cast<void**>(&slots->u1.Function);
    }
  }
  return nullptr;
}

// While it lives, every call this executable (and with it the shell, linked in statically) makes
// to user32's DefWindowProcW is recorded and then forwarded to the real function.
class DefWindowProcRecorder {
 public:
  DefWindowProcRecorder() : slot_(ImportSlot(GetModuleHandleW(nullptr), "user32.dll", "DefWindowProcW")) {
    if (!slot_)
      return;
    // real_ has to be set before the slot is changed, since Record forwards through it from the
    // first call on.
    real_ = reinterpret_cast<WNDPROC>(*slot_);
    Store(reinterpret_cast<void*>(&Record));
  }
  // Puts the real address back into the slot. Without this the executable would go on recording
  // after the recorder is gone.
  ~DefWindowProcRecorder() {
    if (slot_)
      Store(reinterpret_cast<void*>(real_));
  }
  // A copy would restore the slot in its own destructor while the first recorder still counts on
  // being installed.
  DefWindowProcRecorder(const DefWindowProcRecorder&) = delete;
  DefWindowProcRecorder& operator=(const DefWindowProcRecorder&) = delete;

  // Reads the slot itself, so it is false when the import was not found and also when something
  // else has replaced the entry since.
  bool installed() const { return slot_ && *slot_ == reinterpret_cast<void*>(&Record); }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
  }
  // Whether `message` with `wparam` reached DefWindowProcW for `hwnd` since the last Clear.
  bool Reached(HWND hwnd, UINT message, WPARAM wparam) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Call& call : calls_) {
      if (call.hwnd == hwnd && call.message == message && call.wparam == wparam)
        return true;
    }
    return false;
  }

 private:
  // The lparam is not kept, so Reached cannot tell apart two calls that differ only in it.
  struct Call {
    HWND hwnd;
    UINT message;
    WPARAM wparam;
  };

  // A WNDPROC has no room for an object pointer, so this is a static function and the state it
  // needs is static too. That allows one recorder at a time: a second one would take Record for
  // the real function and forward to itself.
  static LRESULT WINAPI Record(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    {
      // The lock ends with this block, before the call is forwarded. The real function can send
      // further messages that come back here on the same thread, and std::mutex must not be locked
      // twice by one thread.
      std::lock_guard<std::mutex> lock(mutex_);
      calls_.push_back({hwnd, message, wparam});
    }
    return real_(hwnd, message, wparam, lparam);
  }

  void Store(void* function) {
    DWORD protection = 0;
    // Import tables are commonly read-only once the module is loaded, so the page is made writable
    // for this one store.
    VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &protection);
    *slot_ = function;
    // Restores the earlier protection. The last argument must again point to a variable, because
    // VirtualProtect fails without one.
    VirtualProtect(slot_, sizeof(void*), protection, &protection);
  }

  void** const slot_;
  static inline WNDPROC real_ = nullptr;
  static inline std::mutex mutex_;
  static inline std::vector<Call> calls_;
};

// What a row works on, and what it measured before its message was sent.
struct Scene {
  HWND frame = nullptr;    // hosts a live browser
  HWND browser = nullptr;  // that browser's window
  int id = 0;              // and its identifier
  HDC canvas = nullptr;    // a 1x1 bitmap, black before each row, to see what an erase paints
  RECT moving = {};        // WM_MOVING's rectangle
  int before = 0;          // a count read before the message
  std::thread hand;        // a person's hand, for rows that open a modal box
  std::atomic<bool> box_seen{false};
};

// Answers -1 for an unknown browser, which keeps it apart from a browser that has finished 0
// loads.
int LoadsOf(int id) {
  page::BrowserInfo info;
  return page::FindBrowser(id, &info) ? info.loads_finished : -1;
}

// WM_NCHITTEST carries screen coordinates, x in the low word and y in the high word, so a client
// point has to be converted before it is packed.
LPARAM ScreenPoint(HWND frame, int x, int y) {
  POINT point = {x, y};
  ClientToScreen(frame, &point);
  return MAKELPARAM(point.x, point.y);
}

COLORREF CanvasPixel(const Scene& scene) {
  return GetPixel(scene.canvas, 0, 0);
}

// Which frame a row's message is sent to.
enum class Frame {
  kWithBrowser,   // hosts a live browser
  kBrowserToCome  // its browser has not come yet
};
// What the frame does with the message besides its answer.
enum class Default {
  kPassedOn,  // goes on to DefWindowProcW
  kAnswered   // answered by the frame alone
};

// The lambdas in the table capture nothing and so convert to plain function pointers. Whatever
// prepare measures for effect must therefore travel through Scene. The wparam and lparam here are
// starting values; prepare receives copies of them and may replace them.
struct Row {
  const char* name;
  Frame frame;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  LRESULT answer;
  Default passed_on;
  // Optional: sets pointer arguments and takes readings before the message is sent.
  void (*prepare)(Scene& scene, HWND target, WPARAM& wparam, LPARAM& lparam);
  // Optional: the observable effect, checked after the answer.
  bool (*effect)(Scene& scene, HWND target);
};

constexpr UINT kForeignCommand = 40001;  // No menu item or accelerator of the frame has it.

// The rows share one Scene and one browser frame, so their order counts. The restored row undoes
// the minimised one, the menu bar's exit row clears what its enter row set, and the shortcut menu
// rows rely on finding the modal loop clear.
const Row kRows[] = {
    {"WM_MOVE tells the browser a move started", Frame::kWithBrowser, WM_MOVE, 0, MAKELPARAM(20, 20), 0,
     Default::kAnswered, [](Scene& s, HWND, WPARAM&, LPARAM&) { s.before = page::MoveOrResizeNotifications(s.id); },
     [](Scene& s, HWND) { return page::MoveOrResizeNotifications(s.id) == s.before + 1; }},
    {"WM_MOVING tells the browser a move started", Frame::kWithBrowser, WM_MOVING, 0, 0, 0, Default::kAnswered,
     [](Scene& s, HWND target, WPARAM&, LPARAM& lparam) {
       // The message carries a pointer, so the rectangle lives in the scene: a local variable here
       // would be gone before the message is sent.
       GetWindowRect(target, &s.moving);
       lparam = reinterpret_cast<LPARAM>(&s.moving);
       s.before = page::MoveOrResizeNotifications(s.id);
     },
     [](Scene& s, HWND) { return page::MoveOrResizeNotifications(s.id) == s.before + 1; }},
    {"WM_MOVE without a browser does nothing", Frame::kBrowserToCome, WM_MOVE, 0, MAKELPARAM(20, 20), 0,
     Default::kAnswered, nullptr, nullptr},
    {"WM_SIZE minimised shrinks the browser to nothing", Frame::kWithBrowser, WM_SIZE, SIZE_MINIMIZED, 0, 0,
     Default::kPassedOn, nullptr,
     [](Scene& s, HWND) {
       // A client rectangle starts at 0, 0, so right and bottom are the width and height. Only the
       // message is sent; the frame itself is not minimised.
       RECT rect = {};
       GetClientRect(s.browser, &rect);
       return rect.right == 0 && rect.bottom == 0;
     }},
    {"WM_SIZE restored lays the browser over the client area", Frame::kWithBrowser, WM_SIZE, SIZE_RESTORED, 0, 0,
     Default::kPassedOn, nullptr,
     [](Scene& s, HWND target) {
       // The row sends lparam 0, so a size taken from the message would be 0 by 0. The browser has
       // to match the frame's measured client area instead.
       RECT browser = {}, client = {};
       GetWindowRect(s.browser, &browser);
       // GetWindowRect answers in screen coordinates. Both corners are mapped into the frame's
       // client coordinates, so the comparison covers position as well as size.
       MapWindowPoints(nullptr, target, reinterpret_cast<POINT*>(&browser), 2);
       GetClientRect(target, &client);
       // The width check keeps two empty rectangles from counting as a match.
       return client.right > 0 && EqualRect(&browser, &client) != FALSE;
     }},
    {"WM_SETFOCUS hands the focus to the browser", Frame::kWithBrowser, WM_SETFOCUS, 0, 0, 0, Default::kAnswered,
     [](Scene&, HWND, WPARAM&, LPARAM&) { SetFocus(nullptr); },
     [](Scene& s, HWND) { return GetFocus() == s.browser || IsChild(s.browser, GetFocus()); }},
    {"WM_SETFOCUS without a browser does nothing", Frame::kBrowserToCome, WM_SETFOCUS, 0, 0, 0, Default::kAnswered,
     nullptr, nullptr},
    {"WM_PAINT validates the frame", Frame::kWithBrowser, WM_PAINT, 0, 0, 0, Default::kAnswered,
     [](Scene& s, HWND target, WPARAM&, LPARAM&) {
       InvalidateRect(target, nullptr, FALSE);
       // Here before is a flag: the effect requires that there was an area to validate, as
       // otherwise an empty update region afterwards would prove nothing.
       s.before = GetUpdateRect(target, nullptr, FALSE);
     },
     [](Scene& s, HWND target) { return s.before && !GetUpdateRect(target, nullptr, FALSE); }},
    {"WM_ERASEBKGND with a browser paints nothing", Frame::kWithBrowser, WM_ERASEBKGND, 0, 0, 0, Default::kAnswered,
     [](Scene& s, HWND, WPARAM& wparam, LPARAM&) { wparam = reinterpret_cast<WPARAM>(s.canvas); },
     [](Scene& s, HWND) { return CanvasPixel(s) == RGB(0, 0, 0); }},
    {"WM_ERASEBKGND without a browser paints the class background", Frame::kBrowserToCome, WM_ERASEBKGND, 0, 0, 1,
     Default::kPassedOn, [](Scene& s, HWND, WPARAM& wparam, LPARAM&) { wparam = reinterpret_cast<WPARAM>(s.canvas); },
     [](Scene& s, HWND) { return CanvasPixel(s) == RGB(255, 255, 255); }},
    {"WM_COMMAND refresh reloads the page", Frame::kWithBrowser, WM_COMMAND, IDM_REFRESH, 0, 0, Default::kAnswered,
     [](Scene& s, HWND, WPARAM&, LPARAM&) { s.before = LoadsOf(s.id); },
     [](Scene& s, HWND) { return page::WaitForLoads(s.id, s.before + 1, 15000); }},
    {"WM_COMMAND refresh from an accelerator (high word 1) reloads the page", Frame::kWithBrowser, WM_COMMAND,
     MAKEWPARAM(IDM_REFRESH, 1), 0, 0, Default::kAnswered,
     [](Scene& s, HWND, WPARAM&, LPARAM&) { s.before = LoadsOf(s.id); },
     [](Scene& s, HWND) { return page::WaitForLoads(s.id, s.before + 1, 15000); }},
    {"WM_COMMAND about shows the about box modal to the frame", Frame::kWithBrowser, WM_COMMAND, IDM_ABOUT, 0, 0,
     Default::kAnswered,
     [](Scene& s, HWND target, WPARAM&, LPARAM&) {
       s.box_seen = false;
       // SendMessageW does not return while the modal box is open, so a second thread has to find
       // the box and press OK.
       s.hand = std::thread([&s, target] {
         HWND box = test_support::WaitForOwnedDialog(target);
         // A modal box disables its owner while it is open, which is what tells it from a modeless
         // one.
         s.box_seen = box && !IsWindowEnabled(target);
         if (box)
           PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
       });
     },
     [](Scene& s, HWND target) {
       // Joining first makes sure the hand has finished with box_seen and the frame. The owner
       // must be enabled again once the box is gone.
       s.hand.join();
       return s.box_seen.load() && IsWindowEnabled(target);
     }},
    {"WM_COMMAND of a foreign id goes on and starts nothing", Frame::kWithBrowser, WM_COMMAND, kForeignCommand, 0, 0,
     Default::kPassedOn, [](Scene& s, HWND, WPARAM&, LPARAM&) { s.before = LoadsOf(s.id); },
     [](Scene& s, HWND) {
       page::BrowserInfo info;
       // Pending tasks run first so that a wrongly started load can show. is_loading catches one
       // still under way, and the count catches one already finished.
       return test_support::FlushUiTasks() && page::FindBrowser(s.id, &info) && !info.is_loading &&
              info.loads_finished == s.before;
     }},
    {"WM_ENTERMENULOOP of the menu bar sets the modal loop", Frame::kWithBrowser, WM_ENTERMENULOOP, FALSE, 0, 0,
     Default::kPassedOn, nullptr, [](Scene&, HWND) { return cef_standin::test::OSModalLoop(); }},
    {"WM_EXITMENULOOP of the menu bar clears the modal loop", Frame::kWithBrowser, WM_EXITMENULOOP, FALSE, 0, 0,
     Default::kPassedOn, nullptr, [](Scene&, HWND) { return !cef_standin::test::OSModalLoop(); }},
    {"WM_ENTERMENULOOP of a shortcut menu leaves the modal loop", Frame::kWithBrowser, WM_ENTERMENULOOP, TRUE, 0, 0,
     Default::kPassedOn,
     [](Scene& s, HWND, WPARAM&, LPARAM&) {
       s.before = static_cast<int>(cef_standin::test::OSModalLoopHistory().size());
     },
     [](Scene& s, HWND) {
       // The length of the history is compared too, because the flag alone would miss a change
       // that was undone before this check.
       return !cef_standin::test::OSModalLoop() &&
              static_cast<int>(cef_standin::test::OSModalLoopHistory().size()) == s.before;
     }},
    {"WM_EXITMENULOOP of a shortcut menu leaves the modal loop", Frame::kWithBrowser, WM_EXITMENULOOP, TRUE, 0, 0,
     Default::kPassedOn,
     [](Scene& s, HWND, WPARAM&, LPARAM&) {
       // The flag is already clear at this point and would look the same if it were cleared again,
       // so this row goes by the length of the history.
       s.before = static_cast<int>(cef_standin::test::OSModalLoopHistory().size());
     },
     [](Scene& s, HWND) { return static_cast<int>(cef_standin::test::OSModalLoopHistory().size()) == s.before; }},
    {"WM_NCHITTEST in the client area asks DefWindowProcW first", Frame::kWithBrowser, WM_NCHITTEST, 0, 0, HTCLIENT,
     Default::kPassedOn, [](Scene&, HWND target, WPARAM&, LPARAM& lparam) { lparam = ScreenPoint(target, 40, 40); },
     nullptr},
    {"WM_NCHITTEST on the caption keeps DefWindowProcW's answer", Frame::kWithBrowser, WM_NCHITTEST, 0, 0, HTCAPTION,
     Default::kPassedOn,
     [](Scene&, HWND target, WPARAM&, LPARAM& lparam) {
       RECT window = {};
       GetWindowRect(target, &window);
       // Aims at the middle of the caption, away from the icon and the buttons. With a window from
       // x 100 to 900, top 50, a border of 4 and a caption of 23, the point is x 500 and y 50 + 4
       // + 11 = 65.
       lparam = MAKELPARAM((window.left + window.right) / 2,
                           window.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2);
     },
     nullptr},
    {"WM_SETTEXT, not the frame's, goes on", Frame::kWithBrowser, WM_SETTEXT, 0, 0, TRUE, Default::kPassedOn,
     [](Scene&, HWND, WPARAM&, LPARAM& lparam) { lparam = reinterpret_cast<LPARAM>(L"Row text"); },
     [](Scene&, HWND target) { return test_support::WindowText(target) == L"Row text"; }},
    // Last: the frame it hides closes its browser as soon as it comes.
    {"WM_CLOSE without a browser hides the frame, which waits for its browser", Frame::kBrowserToCome, WM_CLOSE, 0, 0,
     0, Default::kAnswered, nullptr, [](Scene&, HWND target) { return IsWindow(target) && !IsWindowVisible(target); }},
};

class RootWindowProcTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    root_ = manager().OpenRootWindow(CefRect(), ServiceUrl() + "/page?title=Rows");
    ASSERT_TRUE(PumpUntil("the frame's browser", [&] { return root_->GetBrowser() != nullptr; }));
    scene_.id = root_->GetBrowser()->GetIdentifier();
    // The first load must be over before any row runs, or it would be counted as the reload that a
    // refresh row waits for.
    ASSERT_TRUE(page::WaitForLoads(scene_.id, 1, 15000));
    scene_.frame = root_->GetWindowHandle();
    scene_.browser = root_->GetBrowser()->GetHost()->GetWindowHandle();
    SendMessageW(scene_.frame, WM_SYSCOMMAND, SC_RESTORE, 0);  // A caption and borders to hit.
    HDC screen = GetDC(nullptr);
    scene_.canvas = CreateCompatibleDC(screen);
    // The bitmap is made to match the screen and not the new memory DC, which starts out
    // monochrome.
    bitmap_ = CreateCompatibleBitmap(screen, 1, 1);
    ReleaseDC(nullptr, screen);
    old_bitmap_ = SelectObject(scene_.canvas, bitmap_);
  }
  void TearDown() override {
    // Destroying a std::thread that is still joinable terminates the process, so a hand that no
    // effect has joined is joined here.
    if (scene_.hand.joinable())
      scene_.hand.join();
    // A bitmap cannot be deleted properly while it is selected into a DC, so the old one goes back
    // in first.
    SelectObject(scene_.canvas, old_bitmap_);
    DeleteObject(bitmap_);
    DeleteDC(scene_.canvas);
    // Every frame gets its browser and is closed as a person closes it.
    EXPECT_TRUE(PumpUntil("the bare frames' browsers", [&] {
      for (const CefRefPtr<RootWindowWin>& bare : bare_) {
        if (!bare->GetBrowser() && bare->GetWindowHandle())
          return false;  // Neither arrived nor closed on arrival yet.
      }
      return true;
    }));
    for (const CefRefPtr<RootWindowWin>& root : bare_) {
      if (root->GetWindowHandle())
        PostMessageW(root->GetWindowHandle(), WM_CLOSE, 0, 0);
    }
    PostMessageW(scene_.frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(
        PumpUntil("the main loop to quit", [&](test_support::Seen& seen) { return seen(loop().quit_count()) > 0; }));
    bare_.clear();
    root_ = nullptr;
    ShellFixture::TearDown();
  }

  // A frame whose browser has been asked for but has not come: no messages are pumped until the
  // row has run, so it cannot arrive in between.
  HWND FrameWithoutBrowser() {
    // Consecutive rows share the newest bare frame as long as its browser has not come. Rows in
    // between may pump messages and let it arrive, and then a fresh frame is opened.
    if (bare_.empty() || bare_.back()->GetBrowser())
      bare_.push_back(manager().OpenRootWindow(CefRect(), ServiceUrl() + "/page?title=Bare"));
    return bare_.back()->GetWindowHandle();
  }

  CefRefPtr<RootWindowWin> root_;
  std::vector<CefRefPtr<RootWindowWin>> bare_;
  Scene scene_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
};

TEST_F(RootWindowProcTest, EachMessageIsHandledAnsweredAndPassedOnAsItsRowSays) {
  // The recorder is local to the test body, so the slot is restored before TearDown closes the
  // frames.
  DefWindowProcRecorder recorder;
  ASSERT_TRUE(recorder.installed()) << "the executable's import of user32!DefWindowProcW was not found";
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const bool with_browser = row.frame == Frame::kWithBrowser;
    const HWND target = with_browser ? scene_.frame : FrameWithoutBrowser();
    ASSERT_TRUE(target);
    const RECT black = {0, 0, 1, 1};
    // An earlier row may have painted the canvas white, which would spoil the next check for
    // black.
    FillRect(scene_.canvas, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    WPARAM wparam = row.wparam;
    LPARAM lparam = row.lparam;
    if (row.prepare)
      row.prepare(scene_, target, wparam, lparam);
    ASSERT_TRUE(with_browser || !bare_.back()->GetBrowser()) << row.name << ": the browser came before the row";
    // Clearing comes after prepare, whose own calls can send messages to the frame, such as those
    // that move the focus.
    recorder.Clear();
    const LRESULT answer = SendMessageW(target, row.message, wparam, lparam);
    // Read before the effect runs, since an effect may pump messages and add calls. The wparam is
    // the one prepare left, not the one in the table.
    const bool reached = recorder.Reached(target, row.message, wparam);
    EXPECT_EQ(answer, row.answer) << row.name << ": answer";
    const bool passed_on = row.passed_on == Default::kPassedOn;
    // These checks do not stop the loop, so one failing row still lets the later rows run.
    EXPECT_EQ(reached, passed_on) << row.name << (passed_on ? ": did not reach" : ": reached") << " DefWindowProcW";
    EXPECT_TRUE(!row.effect || row.effect(scene_, target)) << row.name << ": the effect is missing";
  }
}

}  // namespace
