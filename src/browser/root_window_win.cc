// The frame window: creation, layout, the closing sequence and its window procedure.
#include "src/browser/root_window_win.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "include/base/cef_logging.h"
#include "include/cef_app.h"
#include "resource.h"
#include "src/browser/app_context.h"
#include "src/browser/temp_window_win.h"
#include "src/browser/ui_message_loop.h"
#include "src/browser/util_win.h"

namespace {

constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// Where a popup's side starts: as asked, but early enough that its asked length still fits the
// int range (the frame is moved onto the screen later anyway).
int SideStart(bool start_set, int start, int length) {
  const int64_t latest = static_cast<int64_t>(INT_MAX) - std::max(length, 0);
  return start_set ? static_cast<int>(std::min<int64_t>(start, latest)) : 0;
}

// Client rectangle of a popup from the features it asked for; what is not set stays 0.
RECT PopupStartRect(const CefPopupFeatures& features) {
  const int left = SideStart(features.xSet, features.x, features.widthSet ? features.width : 0);
  const int top = SideStart(features.ySet, features.y, features.heightSet ? features.height : 0);
  const RECT extent = ClampedRect(left, top, features.width, features.height);
  return RECT{left, top, features.widthSet ? extent.right : 0, features.heightSet ? extent.bottom : 0};
}

// The frame's outer rectangle for the client rectangle a page asked for: its top-left corner where
// the page asked, its size grown by the frame's borders, kept within the work area of the nearest
// monitor, so that a person can reach it (a page may ask for any place and size).
RECT PlaceOnScreen(const RECT& client, bool with_menu) {
  RECT borders = {};
  AdjustWindowRectEx(&borders, kFrameStyle, with_menu, 0);  // Around an empty client area.
  // The system makes no frame smaller than its minimum tracking size.
  const int64_t width =
      std::max<int64_t>(static_cast<int64_t>(client.right) - client.left + (borders.right - borders.left),
                        GetSystemMetrics(SM_CXMINTRACK));
  const int64_t height =
      std::max<int64_t>(static_cast<int64_t>(client.bottom) - client.top + (borders.bottom - borders.top),
                        GetSystemMetrics(SM_CYMINTRACK));
  const RECT asked = ClampedRect(client.left, client.top, static_cast<int>(std::min<int64_t>(width, INT_MAX)),
                                 static_cast<int>(std::min<int64_t>(height, INT_MAX)));
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromRect(&asked, MONITOR_DEFAULTTONEAREST), &monitor))
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
  return PlaceWithinArea(client.left, client.top, width, height, monitor.rcWork);
}

COLORREF BrushColor(cef_color_t argb) {
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);  // Alpha is dropped.
}

}  // namespace

// Deletes the frame when run on the UI thread, or when dropped unrun because the loop is gone.
class RootWindowWin::DeleteOnUiThreadTask : public CefTask {
 public:
  explicit DeleteOnUiThreadTask(const RootWindowWin* root_window) : root_window_(root_window) {}
  ~DeleteOnUiThreadTask() override { delete root_window_; }
  void Execute() override {
    delete root_window_;
    root_window_ = nullptr;
  }

 private:
  const RootWindowWin* root_window_;
  IMPLEMENT_REFCOUNTING(DeleteOnUiThreadTask);
};

RootWindowWin::RootWindowWin()
    : ref_count_(0),
      delegate_(nullptr),
      kind_(FrameKind::kMain),
      opener_browser_id_(0),
      start_rect_(),
      hwnd_(nullptr),
      draggable_region_(CreateRectRgn(0, 0, 0, 0)),
      window_destroying_(false),
      window_destroyed_(false),
      browser_destroyed_(false),
      browser_requested_(false),
      close_when_created_(false),
      closing_unseen_(false),
      in_menu_loop_(false) {}

// A frame that goes while its window still exists (its last reference dropped early) takes the
// window along, unhooked first, so the window never calls into a deleted object. The browser
// window goes before it, detaching the client: a browser that outlives the frame reports to nobody.
// Only the window's own thread may destroy it: a frame deleted elsewhere (its delete task refused
// while the runtime shuts down) asks that thread to close the window.
RootWindowWin::~RootWindowWin() {
  if (hwnd_)
    SetWindowUserData(hwnd_, nullptr);
  browser_window_.reset();
  if (hwnd_ && GetWindowThreadProcessId(hwnd_, nullptr) == GetCurrentThreadId())
    DestroyWindow(hwnd_);
  else if (hwnd_)
    PostMessageW(hwnd_, WM_CLOSE, 0, 0);  // DefWindowProcW destroys it there.
  DeleteObject(draggable_region_);
}

void RootWindowWin::AddRef() const {
  ref_count_.fetch_add(1, std::memory_order_relaxed);
}

bool RootWindowWin::Release() const {
  if (ref_count_.fetch_sub(1, std::memory_order_acq_rel) != 1)
    return false;
  UiMessageLoop* loop = UiMessageLoop::Get();
  if (!loop || loop->IsUiThread())
    delete this;
  else
    loop->PostTask(new DeleteOnUiThreadTask(this));
  return true;
}

bool RootWindowWin::HasOneRef() const {
  return ref_count_.load(std::memory_order_acquire) == 1;
}

void RootWindowWin::InitForUrl(RootWindowDelegate* delegate,
                               const CefRect& bounds,
                               const CefBrowserSettings& settings,
                               const std::string& url) {
  delegate_ = delegate;
  kind_ = FrameKind::kMain;
  start_rect_ = ClampedRect(bounds.x, bounds.y, bounds.width, bounds.height);
  browser_window_ = std::make_unique<BrowserWindow>(this, url);
  if (UiMessageLoop::Get()->CurrentlyOnUiThreadOrPost(&RootWindowWin::CreateNativeWindow, this, settings))
    CreateNativeWindow(settings);
}

void RootWindowWin::InitForPopup(RootWindowDelegate* delegate,
                                 FrameKind kind,
                                 int opener_browser_id,
                                 const CefPopupFeatures& features,
                                 CefWindowInfo& window_info,
                                 CefRefPtr<CefClient>& client,
                                 CefBrowserSettings& settings) {
  CHECK(kind != FrameKind::kMain) << "a main frame makes its own browser";
  delegate_ = delegate;
  kind_ = kind;
  opener_browser_id_ = opener_browser_id;
  start_rect_ = PopupStartRect(features);
  browser_window_ = std::make_unique<BrowserWindow>(this, std::string());
  browser_window_->PreparePopup(TempWindowWin::GetWindowHandle(), window_info, client, settings);
}

void RootWindowWin::RegisterRootClass(HINSTANCE instance, const std::wstring& class_name) {
  WNDCLASSEXW existing = {};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(instance, class_name.c_str(), &existing))
    return;
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof(window_class);
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = RootWindowProc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_CEFCLIENT));
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // The class keeps the brush for the life of the process.
  window_class.hbrBackground = CreateSolidBrush(BrushColor(AppContext::Get()->BackgroundColor()));
  window_class.lpszMenuName = MAKEINTRESOURCEW(IDC_CEFCLIENT);
  window_class.lpszClassName = class_name.c_str();
  window_class.hIconSm =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_SMALL), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  RegisterClassExW(&window_class);
}

void RootWindowWin::CreateNativeWindow(const CefBrowserSettings& settings) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const std::wstring title = LoadResourceString(IDS_APP_TITLE);
  const std::wstring class_name = LoadResourceString(IDC_CEFCLIENT);
  RegisterRootClass(instance, class_name);

  int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
  if (!IsRectEmpty(&start_rect_)) {
    const RECT placed = PlaceOnScreen(start_rect_, HasMenu());
    x = placed.left;
    y = placed.top;
    width = placed.right - placed.left;
    height = placed.bottom - placed.top;
  }
  hwnd_ = CreateWindowExW(0, class_name.c_str(), title.c_str(), kFrameStyle, x, y, width, height, nullptr, nullptr,
                          instance, nullptr);
  CHECK(hwnd_);
  // Bound after creation, not in WM_NCCREATE: the messages CreateWindowExW itself sends (WM_CREATE,
  // the first WM_SIZE) need only DefWindowProcW, as the browser a size would move is made below.
  SetWindowUserData(hwnd_, this);

  if (!HasMenu()) {
    HMENU class_menu = GetMenu(hwnd_);
    SetMenu(hwnd_, nullptr);
    if (class_menu)
      DestroyMenu(class_menu);
  }
  RECT client_rect;
  GetClientRect(hwnd_, &client_rect);  // After the menu went: the browser fills what is left.

  if (!IsPopup()) {
    CefRefPtr<CefRequestContext> request_context = delegate_->RequestContextFor(this);
    browser_requested_ = browser_window_->CreateBrowser(hwnd_, client_rect, settings, request_context);
    Show(ShowMode::Maximized);
  } else {
    browser_window_->ShowPopup(hwnd_, client_rect.left, client_rect.top, client_rect.right - client_rect.left,
                               client_rect.bottom - client_rect.top);
    Show(ShowMode::Normal);
  }
}

void RootWindowWin::Show(ShowMode mode) {
  if (!hwnd_)
    return;
  ShowWindow(hwnd_, mode == ShowMode::Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
}

void RootWindowWin::Close() {
  if (hwnd_ && !window_destroying_)  // One already on its way out is not destroyed again.
    DestroyWindow(hwnd_);
}

CefRefPtr<CefBrowser> RootWindowWin::GetBrowser() const {
  return browser_window_ ? browser_window_->GetBrowser() : nullptr;
}

bool RootWindowWin::IsWaitingForBrowser() const {
  return IsPopup() && !hwnd_ && browser_window_ && !browser_window_->GetBrowser();
}

bool RootWindowWin::CanBeSeen() const {
  if (!hwnd_ || window_destroying_ || !IsWindowVisible(hwnd_))
    return false;
  return IsIconic(hwnd_) || MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONULL) != nullptr;
}

void RootWindowWin::CloseUnseen() {
  if (!hwnd_ || window_destroying_)
    return;
  CefRefPtr<CefBrowser> browser = GetBrowser();
  if (!browser) {
    DestroyWindow(hwnd_);  // The runtime makes no browser for a parent that is gone.
    return;
  }
  if (browser_window_->IsClosing() || closing_unseen_)
    return;
  closing_unseen_ = true;
  browser->GetHost()->CloseBrowser(true);  // Nobody could answer the page's question.
}

void RootWindowWin::Layout(bool minimized) {
  if (!browser_window_)
    return;
  if (minimized) {
    browser_window_->Hide();
    return;
  }
  browser_window_->Show();
  RECT client_rect = {};
  GetClientRect(hwnd_, &client_rect);
  browser_window_->SetBounds(0, 0, client_rect.right, client_rect.bottom);
}

void RootWindowWin::NotifyMoveOrResizeStarted() {
  CefRefPtr<CefBrowser> browser = GetBrowser();
  if (browser)
    browser->GetHost()->NotifyMoveOrResizeStarted();
}

// True keeps the frame; false lets DefWindowProcW destroy it.
bool RootWindowWin::RequestClose() {
  if (!browser_window_ || browser_window_->IsClosing())
    return false;
  CefRefPtr<CefBrowser> browser = GetBrowser();
  if (!browser) {
    if (!browser_requested_)
      return false;  // No browser will come.
    // It is on its way: the frame disappears now and closes its browser once it arrives.
    close_when_created_ = true;
    ShowWindow(hwnd_, SW_HIDE);
    delegate_->RootWindowHidden(this);  // May close this frame: nothing after this.
    return true;
  }
  browser->GetHost()->CloseBrowser(false);  // The page decides; the runtime sends WM_CLOSE again.
  return true;
}

void RootWindowWin::OnMenuLoop(bool entering) {
  in_menu_loop_ = entering;
  CefSetOSModalLoop(entering);
}

void RootWindowWin::OnNcDestroy() {
  SetWindowUserData(hwnd_, nullptr);
  hwnd_ = nullptr;
  window_destroyed_ = true;
  if (in_menu_loop_)
    OnMenuLoop(false);  // Destroyed from inside its menu loop: the loop never reports its end.
  if (!browser_destroyed_ && browser_window_ && !browser_window_->GetBrowser()) {
    // The runtime never makes a browser whose parent is gone; one that came all the same would
    // find its client detached and close.
    browser_window_.reset();
    browser_destroyed_ = true;
  }
  if (browser_destroyed_)
    delegate_->RootWindowDestroyed(this);  // May release the last reference: nothing after this.
}

void RootWindowWin::BrowserCreated(CefRefPtr<CefBrowser> browser) {
  if (IsPopup())
    CreateNativeWindow(CefBrowserSettings());
  else
    Layout(false);
  if (close_when_created_)
    browser->GetHost()->CloseBrowser(true);  // Hidden, the frame can no longer ask about leaving.
}

void RootWindowWin::BrowserWindowDestroyed() {
  browser_window_.reset();
  if (!window_destroyed_)
    Close();
  browser_destroyed_ = true;
  if (window_destroyed_)
    delegate_->RootWindowDestroyed(this);  // May release the last reference: nothing after this.
}

void RootWindowWin::SetAddress(const std::string& /*url*/) {}

void RootWindowWin::SetTitle(const std::string& title) {
  if (hwnd_)
    SetWindowTextW(hwnd_, CefString(title).ToWString().c_str());
}

void RootWindowWin::SetFullscreen(bool /*fullscreen*/) {}  // The frame never goes fullscreen.

LRESULT CALLBACK RootWindowWin::RootWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  RootWindowWin* self = GetWindowUserData<RootWindowWin*>(hwnd);
  LRESULT result = 0;
  if (self && self->HandleMessage(message, wparam, lparam, result))
    return result;
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

bool RootWindowWin::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_MOVE:
    case WM_MOVING:
      NotifyMoveOrResizeStarted();
      return true;
    case WM_SIZE:
      Layout(wparam == SIZE_MINIMIZED);
      return false;
    case WM_SETFOCUS:
      if (browser_window_)
        browser_window_->SetFocus(true);
      return true;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(hwnd_, &paint);
      EndPaint(hwnd_, &paint);
      return true;
    }
    case WM_CLOSE:
      return RequestClose();
    case WM_ERASEBKGND:
      return GetBrowser() != nullptr;  // Without a browser the class background shows.
    case WM_COMMAND:
      return OnCommand(LOWORD(wparam));
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
      if (!wparam)  // The menu bar or the system menu, not a shortcut menu.
        OnMenuLoop(message == WM_ENTERMENULOOP);
      return false;
    case WM_NCHITTEST:
      result = OnNcHitTest(wparam, lparam);
      return true;
    case WM_DESTROY:
      window_destroying_ = true;
      return false;
    case WM_NCDESTROY:
      OnNcDestroy();
      return true;
    default:
      return false;
  }
}
