// Prints each speed and memory figure of the client beside its floor, measured in the same run
// under the same Wine. The floors: a bare program on this runtime (one frame, one browser, no
// shell logic) for first paint and idleness; for popups, the runtime's own popup window for a
// bare browser's page in the same process; a raw PostMessage round trip for the UI-thread hop;
// and the program's own memory after its first loads for the memory after many.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/bare_client.h"
#include "benchmarks/bench_util.h"
#include "cef_standin/browser_test_api.h"
#include "include/cef_client.h"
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

// Milliseconds from process start to its start page painted in its browser window.
double TimeToFirstPaint(const std::wstring& program, const std::wstring& arguments) {
  test_support::ChildProcess child;
  const double start = bench::NowMs();
  if (!child.Start(program, arguments))
    return -1;
  double elapsed = -1;
  while (bench::NowMs() - start < 60000) {
    if (PaintedBrowserOf(child.id())) {
      elapsed = bench::NowMs() - start;
      break;
    }
    Sleep(5);
  }
  CloseAndWait(&child);
  return elapsed;
}

void MeasureFirstPaint() {
  std::vector<double> client, bare;
  const std::wstring url(kStartUrl.begin(), kStartUrl.end());
  for (int i = 0; i < kStartRuns; ++i) {
    bare.push_back(TimeToFirstPaint(BareBrowserCommand(), L"\"" + url + L"\""));
    client.push_back(TimeToFirstPaint(Folder() + L"client.exe", L""));
  }
  bench::PrintRow("start-up: process start to first page painted", bench::Median(client), bench::Median(bare), "ms");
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
  const int newest = page::Browsers().empty() ? 0 : page::Browsers().back().id;
  const double start = bench::NowMs();
  page::RunScript(opener, "window.open('" + std::string(kStartUrl) + "')");
  HWND window = nullptr;
  int popup = 0;
  test_support::PumpUntil([&] {
    std::vector<page::BrowserInfo> browsers = page::Browsers();
    const bool made = !browsers.empty() && browsers.back().id > newest;
    window = made ? browsers.back().window : nullptr;
    popup = made ? browsers.back().id : 0;
    return window && test_support::PagePainted(window);
  });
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
class BareOpener {
 public:
  BareOpener() : client_(new BareClient(false)) {
    frame_ = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1024, 700, nullptr,
                             nullptr, nullptr, nullptr);
    ShowWindow(frame_, SW_SHOWNORMAL);
    RECT rect;
    GetClientRect(frame_, &rect);
    CefWindowInfo info;
    info.SetAsChild(frame_, rect);
    CefBrowserHost::CreateBrowser(info, client_.get(), kStartUrl, CefBrowserSettings(), nullptr);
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

void MeasurePopupsAndHops() {
  BrowserProcess process;
  if (!process.ok()) {
    std::printf("the runtime did not initialise\n");
    return;
  }
  CefRefPtr<RootWindowWin> main = process.manager().OpenRootWindow(true, false, CefRect(), kStartUrl);
  test_support::PumpUntil([&] { return main->GetBrowser() != nullptr; });
  const int opener = main->GetBrowser()->GetIdentifier();
  page::WaitForLoads(opener, 1, 15000);

  std::vector<double> popup, bare;
  {
    BareOpener bare_opener;
    for (int i = 0; i < kPopupRuns; ++i) {
      popup.push_back(PopupToPaint(opener));
      bare.push_back(PopupToPaint(bare_opener.id()));
    }
  }
  bench::PrintRow("popup: request to popup page painted", bench::Median(popup), bench::Median(bare), "ms");
  MeasureMemoryOverLoads(main->GetBrowser());

  // A UI-thread hop from the IO thread, against a raw PostMessage round trip from a thread.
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

  PostMessageW(main->GetWindowHandle(), WM_CLOSE, 0, 0);
  test_support::PumpUntil([] { return page::Browsers().empty(); });
}

}  // namespace

// With no argument every figure is measured; "start", "popup" or "idle" picks one group.
int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  std::printf("%-44s %14s  %16s  %s\n", "figure", "measured", "floor", "ratio");
  if (only.empty() || only == "start")
    MeasureFirstPaint();
  if (only.empty() || only == "popup")
    MeasurePopupsAndHops();
  if (only.empty() || only == "idle")
    MeasureIdleCpu();
  return 0;
}
