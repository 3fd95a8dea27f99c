/*
 * Carries one browser from request to destruction, between the client that reports on it and the
 * frame that hosts it. The browser comes in one of two ways: CreateBrowser requests it, or
 * PreparePopup fills in the window info for one the runtime is making and ShowPopup later moves it
 * into the frame. Before BrowserCreated and after BrowserClosed there is no browser, and the calls
 * that place or focus it do nothing.
 */
#include "src/browser/browser_window.h"

#include "src/browser/windowed_browser_client.h"

namespace {

constexpr DWORD kBrowserWindowStyle = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VISIBLE;

}  // namespace

BrowserWindow::BrowserWindow(BrowserWindowDelegate* owner, const std::string& start_url)
    : owner_(owner), client_(new WindowedBrowserClient(this, start_url)), is_closing_(false) {}

// The client may outlive this object (the runtime holds it): it must not report here any more.
BrowserWindow::~BrowserWindow() {
  // Null once BrowserClosed has run, which detaches the client itself.
  if (client_)
    client_->DetachOwner();
}

bool BrowserWindow::CreateBrowser(HWND parent,
                                  const RECT& rect,
                                  const CefBrowserSettings& settings,
                                  CefRefPtr<CefRequestContext> request_context) {
  CefWindowInfo window_info;
  window_info.SetAsChild(parent, rect);
  window_info.style = kBrowserWindowStyle;
  return CefBrowserHost::CreateBrowser(window_info, client_.get(), CefString(client_->StartUrl()), settings,
                                       request_context);
}

void BrowserWindow::PreparePopup(HWND temp_window,
                                 CefWindowInfo& window_info,
                                 CefRefPtr<CefClient>& client,
                                 CefBrowserSettings& /*settings*/) {
  // The style includes WS_VISIBLE; the hidden parent and zero size keep the popup out of sight
  // until ShowPopup.
  window_info.style = kBrowserWindowStyle;
  window_info.parent_window = temp_window;
  window_info.x = window_info.y = window_info.width = window_info.height = 0;
  client = client_.get();
}

void BrowserWindow::ShowPopup(HWND parent, int x, int y, size_t width, size_t height) {
  HWND hwnd = GetWindowHandle();
  if (!hwnd)
    return;
  // Reparented before it is placed, because x and y count from the parent's client area.
  SetParent(hwnd, parent);
  SetWindowPos(hwnd, nullptr, x, y, static_cast<int>(width), static_cast<int>(height), SWP_NOZORDER);
  ShowWindow(hwnd, SW_SHOW);
}

void BrowserWindow::Show() {
  HWND hwnd = GetWindowHandle();
  if (hwnd && !IsWindowVisible(hwnd))
    ShowWindow(hwnd, SW_SHOW);
}

void BrowserWindow::Hide() {
  HWND hwnd = GetWindowHandle();
  // SWP_NOMOVE makes the zero position ignored. Since the window stays visible, Show alone does
  // not undo this; SetBounds restores the size.
  if (hwnd)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

void BrowserWindow::SetBounds(int x, int y, size_t width, size_t height) {
  HWND hwnd = GetWindowHandle();
  if (hwnd)
    SetWindowPos(hwnd, nullptr, x, y, static_cast<int>(width), static_cast<int>(height), SWP_NOZORDER);
}

void BrowserWindow::SetFocus(bool focus) {
  if (browser_)
    browser_->GetHost()->SetFocus(focus);
}

HWND BrowserWindow::GetWindowHandle() const {
  return browser_ ? browser_->GetHost()->GetWindowHandle() : nullptr;
}

void BrowserWindow::BrowserCreated(CefRefPtr<CefBrowser> browser) {
  // Stored before the frame is told: a popup's frame calls ShowPopup inside that call, which needs
  // the handle.
  browser_ = browser;
  owner_->BrowserCreated(browser);
}

void BrowserWindow::BrowserClosing(CefRefPtr<CefBrowser> /*browser*/) {
  // Never cleared: at the next WM_CLOSE the frame reads it through IsClosing and lets its window
  // be destroyed.
  is_closing_ = true;
}

void BrowserWindow::BrowserClosed(CefRefPtr<CefBrowser> /*browser*/) {
  browser_ = nullptr;
  client_->DetachOwner();
  client_ = nullptr;
  owner_->BrowserWindowDestroyed();  // Deletes this object: nothing of it may be touched after.
}

void BrowserWindow::SetAddress(const std::string& url) {
  owner_->SetAddress(url);
}

void BrowserWindow::SetTitle(const std::string& title) {
  owner_->SetTitle(title);
}

void BrowserWindow::SetFullscreen(bool fullscreen) {
  owner_->SetFullscreen(fullscreen);
}

void BrowserWindow::SetDraggableRegions(const std::vector<CefDraggableRegion>& regions) {
  owner_->SetDraggableRegions(regions);
}
