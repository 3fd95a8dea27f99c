#include "libcef/threads/ui_thread.h"

#include <vector>

namespace cef_standin {

namespace {

const wchar_t kWindowClass[] = L"CefStandinMessageWindow";
constexpr UINT kWakeMessage = WM_APP + 0x0CEF;
constexpr UINT_PTR kDelayTimerId = 1;
// DoMessageLoopWork handles at most this many messages per call, so that
// tasks posting tasks cannot keep it from returning.
constexpr int kMaxMessagesPerWork = 1000;
// A wake message not dispatched within this long is taken as lost. Another wake costs only a
// call that finds nothing due, should the first one come after all.
constexpr ULONGLONG kWakeLostAfterMs = 100;

HMODULE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

bool RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW existing = {};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(instance, kWindowClass, &existing))
    return true;
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = kWindowClass;
  return RegisterClassExW(&window_class) != 0;
}

}  // namespace

UiThread::UiThread() : thread_id_(GetCurrentThreadId()) {}

UiThread::~UiThread() {
  Stop();
}

bool UiThread::Start() {
  HINSTANCE instance = ThisModule();
  if (!RegisterWindowClass(instance, &UiThread::WindowProc))
    return false;
  // Message-only: it exists to receive the wake message and the delay timer on this thread, so that
  // any loop that pumps this thread's messages (the host's own, a modal one) runs the tasks.
  window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  if (!window_)
    return false;
  // Bound after creation: the wake message and the timer come only once accepting_ is set below.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  std::lock_guard<std::mutex> lock(mutex_);
  accepting_ = true;
  return true;
}

void UiThread::Stop() {
  std::vector<CefRefPtr<CefTask> > dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    accepting_ = false;
    dropped = queue_.TakeAll();
  }
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);  // also removes its timer and posted messages
    window_ = nullptr;
  }
  // |dropped| releases the tasks here, outside the lock.
}

bool UiThread::Post(CefRefPtr<CefTask> task, int64 delay_ms) {
  if (!task)
    return false;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!accepting_)
    return false;
  queue_.Push(task, delay_ms);
  WakeLocked();
  return true;
}

void UiThread::WakeLocked() {
  const ULONGLONG now = GetTickCount64();
  if (wake_pending_ && now - wake_posted_at_ < kWakeLostAfterMs)
    return;
  wake_pending_ = PostMessageW(window_, kWakeMessage, 0, 0) != FALSE;
  wake_posted_at_ = now;
}

void UiThread::RunNextTask() {
  CefRefPtr<CefTask> task;
  uint64_t wait = TaskQueue::kNoDelayedTask;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_pending_ = false;
    uint64_t now = TaskQueue::NowMs();
    task = queue_.PopDue(now);
    // Wake again before running the task: if it runs a modal loop, that
    // loop delivers the next task.
    if (queue_.HasDue(now))
      WakeLocked();
    else
      wait = queue_.WaitMs(now);
  }
  // Timer calls go to the window server: made only when a delayed task needs one.
  if (wait == TaskQueue::kNoDelayedTask && delay_timer_set_) {
    KillTimer(window_, kDelayTimerId);
    delay_timer_set_ = false;
  } else if (wait != TaskQueue::kNoDelayedTask && wait > 0) {
    SetTimer(window_, kDelayTimerId, static_cast<UINT>(wait < USER_TIMER_MAXIMUM ? wait : USER_TIMER_MAXIMUM), nullptr);
    delay_timer_set_ = true;
  }
  if (task)
    task->Execute();
}

LRESULT CALLBACK UiThread::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  UiThread* self = reinterpret_cast<UiThread*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  bool ours = message == kWakeMessage || (message == WM_TIMER && wparam == kDelayTimerId);
  if (self && ours) {
    self->RunNextTask();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void UiThread::RunMessageLoop() {
  // A quit requested before the loop started ends it at once.
  while (!quit_requested_) {
    MSG msg;
    BOOL result = GetMessageW(&msg, nullptr, 0, 0);
    if (result == 0 || result == -1)
      break;  // WM_QUIT (PostQuitMessage) also ends the loop
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  quit_requested_ = false;
}

void UiThread::QuitMessageLoop() {
  quit_requested_ = true;
  // Wakes GetMessage when called from outside a message handler.
  PostMessageW(window_, WM_NULL, 0, 0);
}

void UiThread::DoMessageLoopWork() {
  MSG msg;
  for (int i = 0; i < kMaxMessagesPerWork && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the application's loop
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace cef_standin
