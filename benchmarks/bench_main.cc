// Prints each speed figure of the client beside its floor, measured in the same run under the
// same Wine: start-up against a bare Win32 window, popup against a bare CreateWindowEx+ShowWindow,
// the UI-thread hop against a raw PostMessage round trip, and the CPU an idle client uses.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/bench_util.h"
#include "cef_standin/browser_test_api.h"
#include "include/wrapper/cef_closure_task.h"
#include "src/app/client_app.h"
#include "src/browser/app_context_impl.h"
#include "src/browser/cef_ui_message_loop.h"
#include "src/browser/window_manager.h"
#include "tests/support/test_support.h"

namespace {

namespace page = cef_standin::browser_test;

const int kStartRuns = 5;
const int kPopupRuns = 20;
const int kHopRuns = 2000;

std::wstring Folder() {
  return test_support::ExecutableFolder();
}

bool HasVisibleWindowWithChild(DWORD process_id, const wchar_t* class_name, const wchar_t* child_class) {
  for (HWND hwnd : test_support::TopLevelWindowsOf(process_id)) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (std::wstring(name) != class_name || !IsWindowVisible(hwnd))
      continue;
    if (!child_class || FindWindowExW(hwnd, nullptr, child_class, nullptr))
      return true;
  }
  return false;
}

// Milliseconds from process start to its frame shown (with its browser window, when named).
double TimeToWindow(const std::wstring& program, const wchar_t* class_name, const wchar_t* child_class) {
  test_support::ChildProcess child;
  const double start = bench::NowMs();
  if (!child.Start(program, L""))
    return -1;
  while (!HasVisibleWindowWithChild(child.id(), class_name, child_class)) {
    if (bench::NowMs() - start > 30000)
      return -1;
    Sleep(1);
  }
  const double elapsed = bench::NowMs() - start;
  for (HWND hwnd : test_support::TopLevelWindowsOf(child.id()))
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
  DWORD exit_code = 0;
  child.WaitForExit(20000, &exit_code);
  return elapsed;
}

void MeasureStartUp() {
  std::vector<double> client, bare;
  for (int i = 0; i < kStartRuns; ++i) {
    bare.push_back(TimeToWindow(Folder() + L"bare_window.exe", L"BareWindow", nullptr));
    client.push_back(TimeToWindow(Folder() + L"client.exe", L"CEFCLIENT", page::kBrowserWindowClass));
  }
  bench::PrintRow("start-up: process start to frame with browser", bench::Median(client), bench::Median(bare), "ms");
}

// Processor time a program uses over ten seconds once its window is shown.
double IdleCpuMs(const std::wstring& program, const wchar_t* class_name, const wchar_t* child_class) {
  test_support::ChildProcess child;
  child.Start(program, L"");
  const double start = bench::NowMs();
  while (!HasVisibleWindowWithChild(child.id(), class_name, child_class) && bench::NowMs() - start < 30000)
    Sleep(10);
  Sleep(2000);  // Let the first page finish loading.
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, child.id());
  auto cpu_ms = [process] {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(process, &created, &exited, &kernel, &user);
    auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
  };
  const double before = cpu_ms();
  Sleep(10000);
  const double used = cpu_ms() - before;
  CloseHandle(process);
  for (HWND hwnd : test_support::TopLevelWindowsOf(child.id()))
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
  DWORD exit_code = 0;
  child.WaitForExit(20000, &exit_code);
  return used;
}

void MeasureIdleCpu() {
  bench::PrintRow("idle: processor time over 10 s",
                  IdleCpuMs(Folder() + L"client.exe", L"CEFCLIENT", page::kBrowserWindowClass),
                  IdleCpuMs(Folder() + L"bare_window.exe", L"BareWindow", nullptr), "ms");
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

void MeasurePopupsAndHops() {
  BrowserProcess process;
  if (!process.ok()) {
    std::printf("the runtime did not initialise\n");
    return;
  }
  const std::string service = "http://" SERVICE_HOST;
  CefRefPtr<RootWindowWin> main = process.manager().OpenRootWindow(true, false, CefRect(), service + "/page?title=B");
  test_support::PumpUntil([&] { return main->GetBrowser() != nullptr; });
  const int opener = main->GetBrowser()->GetIdentifier();
  page::WaitForLoads(opener, 1, 15000);

  // Popup request to popup frame shown, against a bare window made and shown.
  std::vector<double> popup, bare;
  for (int i = 0; i < kPopupRuns; ++i) {
    const size_t before = page::Browsers().size();
    page::PopupRequest request;
    request.url = "about:blank";
    const double start = bench::NowMs();
    page::OpenPopup(opener, request);
    HWND frame = nullptr;
    test_support::PumpUntil([&] {
      std::vector<page::BrowserInfo> browsers = page::Browsers();
      if (browsers.size() <= before)
        return false;
      frame = GetAncestor(browsers.back().window, GA_ROOT);
      return IsWindowVisible(frame) != FALSE;
    });
    popup.push_back(bench::NowMs() - start);
    PostMessageW(frame, WM_CLOSE, 0, 0);
    test_support::PumpUntil([&] { return !IsWindow(frame); });

    const double bare_start = bench::NowMs();
    HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(plain, SW_SHOWNORMAL);
    UpdateWindow(plain);
    bare.push_back(bench::NowMs() - bare_start);
    DestroyWindow(plain);
  }
  bench::PrintRow("popup: request to popup frame shown", bench::Median(popup), bench::Median(bare), "ms");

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

int main() {
  std::printf("%-44s %14s  %16s  %s\n", "figure", "measured", "floor", "ratio");
  MeasureStartUp();
  MeasurePopupsAndHops();
  MeasureIdleCpu();
  return 0;
}
