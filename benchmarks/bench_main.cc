// Prints each speed and memory figure of the client beside its floor, measured in the same run
// under the same Wine. The floors: a bare program on this runtime (one frame, one browser, no
// shell logic) for first paint and idleness; for popups, the runtime's own popup window for a
// bare browser's page in the same process; a raw PostMessage round trip for the UI-thread hop;
// and the program's own memory after its first loads for the memory after many. What a person
// sees (start, popups, pictures a second, key to screen) is also printed beside the engine
// alone (engine_alone.exe): the engine driven straight over its protocol, no runtime between.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/bare_client.h"
#include "benchmarks/bench_util.h"
#include "cef_standin/browser_test_api.h"
#include "include/cef_client.h"
#include "include/cef_request_context_handler.h"
#include "include/wrapper/cef_closure_task.h"
#include "src/app/client_app.h"
#include "src/browser/app_context_impl.h"
#include "src/browser/cef_ui_message_loop.h"
#include "src/browser/window_manager.h"
#include "tests/support/linux_processes.h"
#include "tests/support/page_paint.h"
#include "tests/support/test_support.h"

namespace {

namespace page = cef_standin::browser_test;

const int kStartRuns = 5;
const int kPopupRuns = 20;
const int kHopRuns = 2000;
const int kWarmLoads = 20;
const int kLoads = 200;
const DWORD kIdleMs = 10000;

const std::string kStartUrl = std::string("http://") + SERVICE_HOST + "/account/Login";

const int kKeyRuns = 15;
const double kPictureSeconds = 5;
const wchar_t kEngineAloneFrame[] = L"EngineAloneFrame";
const wchar_t kEngineAlonePage[] = L"EngineAlonePage";

// A square near the top of the page (where no text is) that the scripts below paint; the bench
// reads it from the screen, as a person sees it.
const POINT kSquare = {700, 30};
const POINT kKeySquare = {780, 30};
const char kSquareScript[] =
    "(() => { const square = (x) => { const d = document.createElement('div');"
    " d.style.cssText = 'position:fixed;top:10px;width:40px;height:40px;z-index:2147483647;left:' + x + 'px';"
    " document.documentElement.appendChild(d); return d; };"
    " const frames = square(680), keys = square(760); let n = 0, k = false;"
    " keys.style.background = '#0000ff';"
    " addEventListener('keydown', () => { k = !k; keys.style.background = k ? '#ff0000' : '#0000ff'; }, true);"
    " window.cefBenchAnimate = () => { const step = () => { n = (n + 1) % 4096;"
    "   frames.style.background = 'rgb(' + (n & 255) + ',' + ((n >> 4) & 240) + ',128)';"
    "   requestAnimationFrame(step); }; step(); };"
    "})();";
const char kAnimate[] = "window.cefBenchAnimate()";

// The colour the screen shows at |point| of |window|'s client area.
COLORREF ScreenColour(HWND window, POINT point) {
  ClientToScreen(window, &point);
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, point.x, point.y);
  ReleaseDC(nullptr, screen);
  return colour;
}

// Handles this thread's messages and looks at |condition| every millisecond until it holds.
bool PumpAndLook(const std::function<bool()>& condition, double timeout_ms) {
  const double start = bench::NowMs();
  while (bench::NowMs() - start < timeout_ms) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (condition())
      return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
  return false;
}

// What the figures a person sees need of a program: its page window, a way to run a script in
// its page as a person's gesture, and its newest popup's page window.
struct Subject {
  std::function<HWND()> page_window;
  std::function<void(const std::string& script)> run_script;
};

// Puts the frame of |window| above every other, so the screen shows its page.
void Raise(HWND window) {
  SetWindowPos(GetAncestor(window, GA_ROOT), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  PumpAndLook([] { return false; }, 300);
}

// Different pictures a second that reach the screen for a page that changes every frame.
double PicturesASecond(const Subject& subject) {
  HWND window = subject.page_window();
  Raise(window);
  subject.run_script(kAnimate);
  PumpAndLook([] { return false; }, 1000);  // the animation runs
  std::atomic<bool> done{false};
  int changes = 0;
  std::thread sampler([&] {
    COLORREF last = ScreenColour(window, kSquare);
    const double start = bench::NowMs();
    while (bench::NowMs() - start < kPictureSeconds * 1000) {
      const COLORREF now = ScreenColour(window, kSquare);
      if (now != last)
        ++changes;
      last = now;
    }
    done = true;
  });
  PumpAndLook([&] { return done.load(); }, kPictureSeconds * 1000 + 5000);
  sampler.join();
  return changes / kPictureSeconds;
}

// Milliseconds from a key press posted to the page window to the page's answer on the screen.
double KeyToScreen(const Subject& subject) {
  HWND window = subject.page_window();
  Raise(window);
  std::vector<double> samples;
  for (int i = 0; i < kKeyRuns; ++i) {
    const COLORREF before = ScreenColour(window, kKeySquare);
    const double start = bench::NowMs();
    PostMessageW(window, WM_KEYDOWN, 'A', 1);
    PostMessageW(window, WM_KEYUP, 'A', 0xC0000001);
    if (PumpAndLook([&] { return ScreenColour(window, kKeySquare) != before; }, 5000))
      samples.push_back(bench::NowMs() - start);
    PumpAndLook([] { return false; }, 50);  // the key's up and the page settle
  }
  return bench::Median(samples);
}

std::wstring Folder() {
  return test_support::ExecutableFolder();
}

std::wstring BareBrowserCommand() {
  return Folder() + L"bare_browser.exe";
}

// The browser window of a shown frame of |process_id| once its page has painted.
HWND PaintedBrowserOf(DWORD process_id) {
  for (HWND top : test_support::TopLevelWindowsOf(process_id)) {
    HWND child = FindWindowExW(top, nullptr, page::kBrowserWindowClass, nullptr);
    if (IsWindowVisible(top) && child && test_support::PagePainted(child))
      return child;
  }
  return nullptr;
}

void CloseAndWait(test_support::ChildProcess* child) {
  for (HWND hwnd : test_support::TopLevelWindowsOf(child->id()))
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
  DWORD exit_code = 0;
  child->WaitForExit(20000, &exit_code);
}

// The page window of a shown engine-alone frame of |process_id| that is not |except|, once it
// has drawn its page and the screen shows it.
HWND PaintedEngineAlonePage(DWORD process_id, HWND except = nullptr) {
  for (HWND top : test_support::TopLevelWindowsOf(process_id)) {
    HWND child = FindWindowExW(top, nullptr, kEngineAlonePage, nullptr);
    if (top != except && IsWindowVisible(top) && child && GetPropW(child, bench::kPaintedProperty) &&
        test_support::PagePainted(child))
      return child;
  }
  return nullptr;
}

std::wstring EngineAloneCommand() {
  return Folder() + L"engine_alone.exe";
}

// Milliseconds from process start to its start page painted in its browser window.
double TimeToFirstPaint(const std::wstring& program, const std::wstring& arguments) {
  test_support::ChildProcess child;
  const double start = bench::NowMs();
  if (!child.Start(program, arguments))
    return -1;
  double elapsed = -1;
  while (bench::NowMs() - start < 60000) {
    if (PaintedBrowserOf(child.id()) || PaintedEngineAlonePage(child.id())) {
      elapsed = bench::NowMs() - start;
      break;
    }
    Sleep(5);
  }
  CloseAndWait(&child);
  return elapsed;
}

void MeasureFirstPaint() {
  std::vector<double> client, bare, alone;
  const std::wstring url(kStartUrl.begin(), kStartUrl.end());
  for (int i = 0; i < kStartRuns; ++i) {
    alone.push_back(TimeToFirstPaint(EngineAloneCommand(), L"\"" + url + L"\""));
    bare.push_back(TimeToFirstPaint(BareBrowserCommand(), L"\"" + url + L"\""));
    client.push_back(TimeToFirstPaint(Folder() + L"client.exe", L""));
  }
  bench::PrintRow("start-up: process start to first page painted", bench::Median(client), bench::Median(bare), "ms");
  bench::PrintRow("start-up: ... beside the engine alone", bench::Median(client), bench::Median(alone), "ms");
}

struct IdleFigures {
  double program_ms = -1;
  double engine_ms = -1;
};

// Processor time a program and its engine use over ten seconds on its painted start page.
IdleFigures MeasureIdle(const std::wstring& program, const std::wstring& arguments) {
  IdleFigures figures;
  test_support::ChildProcess child;
  if (!child.Start(program, arguments))
    return figures;
  const double start = bench::NowMs();
  while (!PaintedBrowserOf(child.id()) && bench::NowMs() - start < 60000)
    Sleep(20);
  Sleep(2000);  // let the page settle after its first paint
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, child.id());
  auto program_ms = [process] {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(process, &created, &exited, &kernel, &user);
    auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
  };
  const std::vector<int> engine = test_support::EngineProcessesOf(child.id());
  const double program_before = program_ms();
  const double engine_before = test_support::ProcessorMs(engine);
  Sleep(kIdleMs);
  figures.program_ms = program_ms() - program_before;
  figures.engine_ms = engine.empty() ? -1 : test_support::ProcessorMs(engine) - engine_before;
  CloseHandle(process);
  CloseAndWait(&child);
  return figures;
}

void MeasureIdleCpu() {
  const std::wstring url(kStartUrl.begin(), kStartUrl.end());
  const IdleFigures client = MeasureIdle(Folder() + L"client.exe", L"");
  const IdleFigures bare = MeasureIdle(BareBrowserCommand(), L"\"" + url + L"\"");
  bench::PrintRow("idle: program processor time over 10 s", client.program_ms, bare.program_ms, "ms");
  bench::PrintRow("idle: engine processor time over 10 s", client.engine_ms, bare.engine_ms, "ms");
}

// In-process figures need the browser process's objects, as the entry makes them.
class BrowserProcess {
 public:
  BrowserProcess() : app_(new ClientApp) {
    CefMainArgs args(GetModuleHandleW(nullptr));
    CefExecuteProcess(args, app_.get(), nullptr);
    context_ = std::make_unique<AppContextImpl>(nullptr, true);
    CefSettings settings;
    context_->FillSettings(settings);
    loop_ = std::make_unique<CefUiMessageLoop>();
    ok_ = context_->Initialize(args, settings, app_.get(), nullptr);
  }
  ~BrowserProcess() {
    if (ok_)
      context_->Shutdown();
  }
  bool ok() const { return ok_; }
  WindowManager& manager() { return *context_->GetWindowManager(); }

 private:
  CefRefPtr<ClientApp> app_;
  std::unique_ptr<AppContextImpl> context_;
  std::unique_ptr<CefUiMessageLoop> loop_;
  bool ok_ = false;
};

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_APP) {
    reinterpret_cast<std::atomic<int>*>(lparam)->fetch_add(1);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// A popup the page of browser |opener| opens (window.open), from the request to its page painted
// in its window; then the popup is closed.
double PopupToPaint(int opener) {
  for (const page::BrowserInfo& info : page::Browsers()) {
    if (info.id == opener)
      Raise(info.window);  // its popup opens above it, where nothing else covers it
  }
  const int newest = page::Browsers().empty() ? 0 : page::Browsers().back().id;
  const double start = bench::NowMs();
  page::RunScript(opener, "window.open('" + std::string(kStartUrl) + "')");
  HWND window = nullptr;
  int popup = 0;
  // Looked for as often as the engine alone's popup is (PumpAndLook), so neither figure carries
  // more of the looking's own delay.
  PumpAndLook(
      [&] {
        std::vector<page::BrowserInfo> browsers = page::Browsers();
        const bool made = !browsers.empty() && browsers.back().id > newest;
        window = made ? browsers.back().window : nullptr;
        popup = made ? browsers.back().id : 0;
        return window && test_support::PagePainted(window);
      },
      20000);
  const double elapsed = bench::NowMs() - start;
  PostMessageW(GetAncestor(window, GA_ROOT), WM_CLOSE, 0, 0);
  test_support::PumpUntil([&] {
    for (const page::BrowserInfo& info : page::Browsers())
      if (info.id == popup)
        return false;
    return true;
  });
  return elapsed;
}

// The floor's opener: a plain frame and a browser whose client has no handlers but its life
// span, so its popups are the runtime's own windows.
// A request context whose cookies live in a folder of their own.
class FolderCookies : public CefRequestContextHandler {
 public:
  explicit FolderCookies(const std::wstring& folder)
      : manager_(CefCookieManager::CreateManager(folder, true, nullptr)) {}
  CefRefPtr<CefCookieManager> GetCookieManager() override { return manager_; }

 private:
  CefRefPtr<CefCookieManager> manager_;
  IMPLEMENT_REFCOUNTING(FolderCookies);
};

class BareOpener {
 public:
  // |context|: the request context of its browser (null: the global one).
  explicit BareOpener(CefRefPtr<CefRequestContext> context = nullptr) : client_(new BareClient(false)) {
    frame_ = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1024, 700, nullptr,
                             nullptr, nullptr, nullptr);
    ShowWindow(frame_, SW_SHOWNORMAL);
    RECT rect;
    GetClientRect(frame_, &rect);
    CefWindowInfo info;
    info.SetAsChild(frame_, rect);
    CefBrowserHost::CreateBrowser(info, client_.get(), kStartUrl, CefBrowserSettings(), context);
    test_support::PumpUntil([&] { return client_->browser() != nullptr; });
    if (client_->browser())
      page::WaitForLoads(client_->browser()->GetIdentifier(), 1, 15000);
  }
  ~BareOpener() {
    if (client_->browser()) {
      client_->browser()->GetHost()->CloseBrowser(true);
      test_support::PumpUntil([&] { return client_->closed(); });
    }
    if (IsWindow(frame_))
      DestroyWindow(frame_);
  }
  int id() const { return client_->browser() ? client_->browser()->GetIdentifier() : 0; }
  CefRefPtr<CefBrowser> browser() const { return client_->browser(); }

 private:
  CefRefPtr<BareClient> client_;
  HWND frame_ = nullptr;
};

// Memory of this program and its engine after the first loads (the floor) and after many. Each
// figure is the median over ten loads, so that one load's garbage does not decide it.
void MeasureMemoryOverLoads(CefRefPtr<CefBrowser> browser) {
  const std::vector<std::string> urls = {kStartUrl, std::string("http://") + SERVICE_HOST + "/page?title=B"};
  auto memory = [] {
    return test_support::OwnResidentMemoryMb() +
           test_support::ProportionalMemoryMb(test_support::EngineProcessesOf(GetCurrentProcessId()));
  };
  const int id = browser->GetIdentifier();
  int finished = 0;
  for (const page::BrowserInfo& info : page::Browsers())
    finished = info.id == id ? info.loads_finished : finished;
  const int kSamples = 10;
  std::vector<double> warm, last;
  for (int i = 1; i <= kLoads; ++i) {
    browser->GetMainFrame()->LoadURL(urls[i % 2]);
    page::WaitForLoads(id, finished + i, 15000);
    if (i > kWarmLoads - kSamples && i <= kWarmLoads)
      warm.push_back(memory());
    if (i > kLoads - kSamples)
      last.push_back(memory());
  }
  bench::PrintRow("memory: program + engine after 200 loads", bench::Median(last), bench::Median(warm), "MB");
}

// engine_alone.exe at the login page, driven from here as the other programs are.
class EngineAloneRun {
 public:
  // |jpeg_quality| > 0: pictures as JPEG of that quality instead of PNG.
  explicit EngineAloneRun(int jpeg_quality = 0) {
    const std::wstring url(kStartUrl.begin(), kStartUrl.end());
    std::vector<std::pair<std::wstring, std::wstring> > environment;
    if (jpeg_quality > 0)
      environment.emplace_back(L"ENGINE_ALONE_JPEG", std::to_wstring(jpeg_quality));
    if (!child_.Start(EngineAloneCommand(), L"\"" + url + L"\"", environment))
      return;
    PumpAndLook([&] { return (page_ = PaintedEngineAlonePage(child_.id())) != nullptr; }, 60000);
    frame_ = page_ ? GetParent(page_) : nullptr;
  }
  ~EngineAloneRun() { CloseAndWait(&child_); }
  bool ok() const { return page_ != nullptr; }

  void RunScript(const std::string& script) const {
    COPYDATASTRUCT data = {0, static_cast<DWORD>(script.size()), const_cast<char*>(script.data())};
    DWORD_PTR result = 0;
    SendMessageTimeoutW(frame_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 5000, &result);
  }
  Subject subject() const {
    return Subject{[this] { return page_; }, [this](const std::string& script) { RunScript(script); }};
  }
  // From the page's window.open to the popup's page painted in a frame of its own; then closed.
  double PopupToPaint() {
    const double start = bench::NowMs();
    RunScript("window.open('" + kStartUrl + "')");
    HWND popup = nullptr;
    PumpAndLook([&] { return (popup = PaintedEngineAlonePage(child_.id(), frame_)) != nullptr; }, 20000);
    const double elapsed = bench::NowMs() - start;
    if (popup) {
      HWND popup_frame = GetParent(popup);
      PostMessageW(popup_frame, WM_CLOSE, 0, 0);
      PumpAndLook([&] { return !IsWindow(popup_frame); }, 10000);
    }
    return popup ? elapsed : -1;
  }

 private:
  test_support::ChildProcess child_;
  HWND page_ = nullptr;
  HWND frame_ = nullptr;
};

// A browser of this process as a subject of the figures a person sees.
Subject InProcessSubject(int id) {
  return Subject{[id] {
                   for (const page::BrowserInfo& info : page::Browsers())
                     if (info.id == id)
                       return info.window;
                   return static_cast<HWND>(nullptr);
                 },
                 [id](const std::string& script) { page::RunScript(id, script); }};
}

void MeasureWhatAPersonSees(const Subject& client, const Subject& bare, const Subject& alone) {
  for (const Subject* subject : {&client, &bare, &alone})
    subject->run_script(kSquareScript);
  PumpAndLook([] { return false; }, 500);
  const double client_keys = KeyToScreen(client), bare_keys = KeyToScreen(bare), alone_keys = KeyToScreen(alone);
  bench::PrintRow("key press to the page's answer on the screen", client_keys, bare_keys, "ms");
  bench::PrintRow("key press: ... beside the engine alone", client_keys, alone_keys, "ms");
  const double client_pictures = PicturesASecond(client);
  const double bare_pictures = PicturesASecond(bare);
  const double alone_pictures = PicturesASecond(alone);
  bench::PrintRow("pictures a second of a page changing each frame", client_pictures, bare_pictures, "/s");
  bench::PrintRow("pictures a second: ... beside the engine alone", client_pictures, alone_pictures, "/s");
}

// The picture format weighed on the engine alone: JPEG at a quality that keeps text sharp beside PNG.
void MeasurePictureFormats() {
  EngineAloneRun png_run, jpeg_run(90);
  const Subject png = png_run.subject(), jpeg = jpeg_run.subject();
  png.run_script(kSquareScript);
  jpeg.run_script(kSquareScript);
  PumpAndLook([] { return false; }, 500);
  const double jpeg_keys = KeyToScreen(jpeg);
  const double png_keys = KeyToScreen(png);
  const double jpeg_pictures = PicturesASecond(jpeg);
  const double png_pictures = PicturesASecond(png);
  bench::PrintRow("engine alone, JPEG 90 vs PNG: key to screen", jpeg_keys, png_keys, "ms");
  bench::PrintRow("engine alone, JPEG 90 vs PNG: pictures a second", jpeg_pictures, png_pictures, "/s");
}

const UINT kPing = WM_APP + 7;
const double kLongPauseMs = 50;
double g_ping_start = 0;
double g_longest_ping = 0;
// Pauses above the aim: when the ping was posted (ms since the process started, the runtime's
// timeline clock), how long it waited, and the UI thread's own processor time meanwhile (little
// of it: the thread waited, or the machine gave it no processor).
struct LongPause {
  double posted_at;
  double waited;
  double own_cpu;
};
std::vector<LongPause> g_long_pauses;
double g_cpu_at_last_ping = 0;

// This thread's processor time so far, in ms.
double OwnCpuMs() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
    return 0;
  auto ms = [](const FILETIME& time) {
    return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime) /
           10000.0;
  };
  return ms(kernel) + ms(user);
}

// Milliseconds from the process's creation to bench::NowMs() == 0, as the runtime's timeline places it.
double ProcessStartOnClock() {
  FILETIME created, exited, kernel, user, now;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
    return 0;
  GetSystemTimeAsFileTime(&now);
  auto ticks = [](const FILETIME& time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return bench::NowMs() - static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
}

LRESULT CALLBACK PingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kPing) {
    const double posted = static_cast<double>(lparam) / 10.0;
    const double waited = bench::NowMs() - g_ping_start - posted;
    const double cpu = OwnCpuMs();
    g_longest_ping = waited > g_longest_ping ? waited : g_longest_ping;
    if (waited > kLongPauseMs)
      g_long_pauses.push_back({g_ping_start + posted - ProcessStartOnClock(), waited, cpu - g_cpu_at_last_ping});
    g_cpu_at_last_ping = cpu;
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// The longest this thread, the UI thread, left a ping unhandled while |work| ran: another
// thread posts one every 5 ms, stamped with the time it was posted.
double LongestUnavailable(const std::function<void()>& work) {
  WNDCLASSW ping_class = {};
  ping_class.lpfnWndProc = PingProc;
  ping_class.lpszClassName = L"BenchPing";
  RegisterClassW(&ping_class);
  HWND receiver = CreateWindowW(L"BenchPing", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  g_ping_start = bench::NowMs();
  g_longest_ping = 0;
  g_long_pauses.clear();
  g_cpu_at_last_ping = OwnCpuMs();
  std::atomic<bool> stop{false};
  std::thread pinger([&] {
    while (!stop) {
      PostMessageW(receiver, kPing, 0, static_cast<LPARAM>((bench::NowMs() - g_ping_start) * 10.0));
      Sleep(5);
    }
  });
  work();
  stop = true;
  pinger.join();
  PumpAndLook([] { return false; }, 20);
  DestroyWindow(receiver);
  return g_longest_ping;
}

// 20 loads, then 10 s of a page changing every frame.
void LoadsThenAnimation(CefRefPtr<CefBrowser> browser) {
  const std::vector<std::string> urls = {kStartUrl, std::string("http://") + SERVICE_HOST + "/page?title=B"};
  const int id = browser->GetIdentifier();
  for (int i = 1; i <= 20; ++i) {
    int finished = 0;
    for (const page::BrowserInfo& info : page::Browsers())
      finished = info.id == id ? info.loads_finished : finished;
    browser->GetMainFrame()->LoadURL(urls[i % 2]);
    page::WaitForLoads(id, finished + 1, 15000);
  }
  page::RunScript(id, kSquareScript);
  page::RunScript(id, kAnimate);
  PumpAndLook([] { return false; }, 10000);
}

// Where each pause above the aim began, to be found on the runtime's timeline.
void PrintLongPauses(const char* whose) {
  for (const LongPause& pause : g_long_pauses) {
    std::printf("  %s: UI thread unavailable %.0f ms from %.1f ms on the timeline, its own processor time %.0f ms\n",
                whose, pause.waited, pause.posted_at, pause.own_cpu);
  }
}

void MeasureUiAvailability(CefRefPtr<CefBrowser> client, CefRefPtr<CefBrowser> bare, bool list_pauses) {
  const double client_ms = LongestUnavailable([&] { LoadsThenAnimation(client); });
  if (list_pauses)
    PrintLongPauses("client");
  const double bare_ms = LongestUnavailable([&] { LoadsThenAnimation(bare); });
  if (list_pauses)
    PrintLongPauses("bare browser");
  bench::PrintRow("UI thread unavailable at most (20 loads, 10 s)", client_ms, bare_ms, "ms");
}

// The longest the UI thread is unavailable while a browser whose cookies have a folder of their
// own (the engine makes them a context) opens its first page.
void MeasureFirstBrowserOfACookieFolder() {
  // In the working folder beside the client's "cookie", kept from run to run.
  CefRefPtr<CefRequestContext> context =
      CefRequestContext::CreateContext(CefRequestContext::GetGlobalContext(), new FolderCookies(L"cookie-folder"));
  const double ms = LongestUnavailable([&] { BareOpener opened(context); });
  PrintLongPauses("a cookie folder's first browser");
  bench::PrintRow("UI thread unavailable: a cookie folder's first browser", ms, 0, "ms");
}

// The UI thread's availability alone, with each pause above the aim listed.
void MeasureUiAvailabilityAlone() {
  BrowserProcess process;
  if (!process.ok()) {
    std::printf("the runtime did not initialise\n");
    return;
  }
  CefRefPtr<RootWindowWin> main = process.manager().OpenRootWindow(CefRect(), kStartUrl);
  test_support::PumpUntil([&] { return main->GetBrowser() != nullptr; });
  page::WaitForLoads(main->GetBrowser()->GetIdentifier(), 1, 15000);
  MeasureFirstBrowserOfACookieFolder();
  {
    BareOpener bare;
    MeasureUiAvailability(main->GetBrowser(), bare.browser(), true);
  }
  PostMessageW(main->GetWindowHandle(), WM_CLOSE, 0, 0);
  test_support::PumpUntil([] { return page::Browsers().empty(); });
}

// 10 s of pictures while the UI thread is held for 2 s: the pictures left waiting for it when it
// comes back, and this process's memory after the flood beside before it.
void MeasureFlood(CefRefPtr<CefBrowser> browser) {
  const int id = browser->GetIdentifier();
  page::RunScript(id, kSquareScript);
  page::RunScript(id, kAnimate);
  PumpAndLook([] { return false; }, 2000);
  const double before = test_support::OwnResidentMemoryMb();
  const double start = bench::NowMs();
  int most_waiting = 0;
  PumpAndLook([] { return false; }, 2000);
  Sleep(2000);  // the UI thread is held
  most_waiting = page::PicturesWaiting();
  PumpAndLook([] { return false; }, 10000 - (bench::NowMs() - start));
  PumpAndLook([] { return false; }, 1000);
  const double after = test_support::OwnResidentMemoryMb();
  bench::PrintRow("flood: pictures waiting after the UI thread held 2 s", most_waiting, 1, "");
  bench::PrintRow("flood: memory after 10 s of pictures (vs before)", after, before, "MB");
}

// A UI-thread hop from the IO thread, against a raw PostMessage round trip from a thread.
void MeasureHops() {
  std::atomic<int> hops{0};
  std::vector<double> hop, raw;
  for (int i = 0; i < kHopRuns; ++i) {
    const int target = hops.load() + 1;
    const double start = bench::NowMs();
    CefPostTask(TID_IO, base::Bind(
                            +[](std::atomic<int>* counter) {
                              UiMessageLoop::Get()->PostCallback(base::Bind(
                                  +[](std::atomic<int>* c) { c->fetch_add(1); }, counter));
                            },
                            &hops));
    test_support::PumpUntil([&] { return hops.load() >= target; });
    hop.push_back(bench::NowMs() - start);
  }
  WNDCLASSW counting = {};
  counting.lpfnWndProc = CountingProc;
  counting.lpszClassName = L"BenchCounting";
  RegisterClassW(&counting);
  HWND receiver = CreateWindowW(L"BenchCounting", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  // The floor: a long-lived thread, woken by an event as the IO thread is by its queue, posts
  // a message that the UI thread handles.
  std::atomic<int> raw_hops{0};
  std::atomic<bool> stop{false};
  HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::thread poster([&] {
    while (WaitForSingleObject(wake, INFINITE) == WAIT_OBJECT_0 && !stop)
      PostMessageW(receiver, WM_APP, 0, reinterpret_cast<LPARAM>(&raw_hops));
  });
  for (int i = 0; i < kHopRuns; ++i) {
    const int target = raw_hops.load() + 1;
    const double start = bench::NowMs();
    SetEvent(wake);
    test_support::PumpUntil([&] { return raw_hops.load() >= target; });
    raw.push_back(bench::NowMs() - start);
  }
  stop = true;
  SetEvent(wake);
  poster.join();
  CloseHandle(wake);
  DestroyWindow(receiver);
  bench::PrintRow("UI-thread hop from the IO thread", bench::Median(hop), bench::Median(raw), "ms");
}

// |popups_only|: the popup figures and nothing after them.
void MeasurePopupsAndHops(bool popups_only) {
  BrowserProcess process;
  if (!process.ok()) {
    std::printf("the runtime did not initialise\n");
    return;
  }
  CefRefPtr<RootWindowWin> main = process.manager().OpenRootWindow(CefRect(), kStartUrl);
  test_support::PumpUntil([&] { return main->GetBrowser() != nullptr; });
  const int opener = main->GetBrowser()->GetIdentifier();
  page::WaitForLoads(opener, 1, 15000);

  std::vector<double> popup, bare, alone;
  {
    BareOpener bare_opener;
    {
      EngineAloneRun engine_alone;
      for (int i = 0; i < kPopupRuns; ++i) {
        popup.push_back(PopupToPaint(opener));
        bare.push_back(PopupToPaint(bare_opener.id()));
        alone.push_back(engine_alone.PopupToPaint());
      }
      bench::PrintRow("popup: request to popup page painted", bench::Median(popup), bench::Median(bare), "ms");
      bench::PrintRow("popup: ... beside the engine alone", bench::Median(popup), bench::Median(alone), "ms");
      if (!popups_only)
        MeasureWhatAPersonSees(InProcessSubject(opener), InProcessSubject(bare_opener.id()), engine_alone.subject());
    }
    if (!popups_only) {
      MeasurePictureFormats();
      MeasureUiAvailability(main->GetBrowser(), bare_opener.browser(), false);
    }
  }
  if (!popups_only) {
    MeasureFlood(main->GetBrowser());
    MeasureMemoryOverLoads(main->GetBrowser());
    MeasureHops();
  }

  PostMessageW(main->GetWindowHandle(), WM_CLOSE, 0, 0);
  test_support::PumpUntil([] { return page::Browsers().empty(); });
}

}  // namespace

// With no argument every figure is measured; "start", "popup" or "idle" picks one group, "popups"
// the popup figures alone, "ui" the UI thread's availability alone with its long pauses listed.
int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  std::printf("%-44s %14s  %16s  %s\n", "figure", "measured", "floor", "ratio");
  if (only.empty() || only == "start")
    MeasureFirstPaint();
  if (only.empty() || only == "popup" || only == "popups")
    MeasurePopupsAndHops(only == "popups");
  if (only.empty() || only == "idle")
    MeasureIdleCpu();
  if (only == "ui")
    MeasureUiAvailabilityAlone();
  return 0;
}
