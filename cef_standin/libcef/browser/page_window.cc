/*
 * Runs the native window that shows a browser's page. Create() passes the object to
 * CreateWindowExW, WindowProc() ties it to the handle at WM_NCCREATE, and from then on messages go
 * through HandleMessage() to the delegate or to Paint(). SetFrame() only stores the picture and
 * invalidates the changed area; the drawing happens later, on WM_PAINT. WM_DESTROY cuts the tie
 * again, after which the object may already be gone.
 */
#include "libcef/browser/page_window.h"

#include <windowsx.h>

#include "libcef/common/utf_conversion.h"
#include "libcef/process/timeline.h"

namespace cef_standin {

namespace {

// Finds the module that contains this very function, which may be a DLL rather than the
// executable. The reference count is left unchanged, so the handle needs no FreeLibrary.
HINSTANCE ModuleHandle() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ModuleHandle), &module);
  return module;
}

// Drops the alpha and reorders the channels: 0xFF102030 becomes the COLORREF 0x00302010.
COLORREF ToColorRef(cef_color_t argb) {
  return RGB(CefColorGetR(argb), CefColorGetG(argb), CefColorGetB(argb));
}

}  // namespace

const wchar_t PageWindow::kClassName[] = L"CefBrowserWindow";

PageWindow::PageWindow(PageWindowDelegate* delegate) : delegate_(delegate) {}

PageWindow::~PageWindow() {
  // DestroyWindow sends WM_DESTROY before it returns, so OnDestroy() runs inside this call. When
  // the window went first, hwnd_ is null and nothing is destroyed twice.
  if (hwnd_)
    DestroyWindow(hwnd_);
}

void PageWindow::RegisterClassOnce() {
  WNDCLASSEXW existing = {};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(ModuleHandle(), kClassName, &existing))
    return;
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof(window_class);
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all; the two redraw flags repaint the
  // whole client area when its size changes.
  window_class.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = ModuleHandle();
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = kClassName;
  RegisterClassExW(&window_class);  // a failure shows as a failed CreateWindowExW
}

bool PageWindow::Create(const cef_window_info_t& info, cef_color_t background) {
  RegisterClassOnce();
  background_ = background;
  DWORD style = info.style;
  HWND parent = info.parent_window;
  if (parent && !IsWindow(parent))
    return false;  // the parent is gone already (closed while the browser was on its way)
  // Windows refuses to create a WS_CHILD window that has no parent.
  if ((style & WS_CHILD) && !parent)
    style = (style & ~WS_CHILD) | WS_POPUP;
  const std::wstring name(info.window_name.str ? info.window_name.str : L"", info.window_name.length);
  // A child's menu handle is its control id.
  HMENU menu = (style & WS_CHILD) ? info.menu : nullptr;
  hwnd_ = CreateWindowExW(info.ex_style, kClassName, name.c_str(), style, info.x, info.y, info.width, info.height,
                          parent, menu, ModuleHandle(), this);
  return hwnd_ != nullptr;
}

void PageWindow::SetFrame(std::shared_ptr<const engine::PageFrame> frame, const engine::PageRect& changed) {
  const bool same_size = frame_ && frame && frame_->width == frame->width && frame_->height == frame->height;
  frame_ = std::move(frame);
  if (!hwnd_)
    return;
  // A first frame, a null frame or a new size changes which part of the window is picture and
  // which is background, so the whole client area is repainted and the changed rectangle is not
  // used.
  if (!same_size) {
    InvalidateRect(hwnd_, nullptr, FALSE);
    return;
  }
  const RECT area = {changed.left, changed.top, changed.right, changed.bottom};
  if (!changed.empty())
    InvalidateRect(hwnd_, &area, FALSE);
}

bool PageWindow::CanBeSeen() const {
  // Minimising applies to the top-level window, so the root is asked; a child inside a minimised
  // window is not iconic itself.
  return hwnd_ && IsWindowVisible(hwnd_) && !IsIconic(GetAncestor(hwnd_, GA_ROOT));
}

LRESULT CALLBACK PageWindow::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* window = static_cast<PageWindow*>(create->lpCreateParams);
    // Messages such as WM_SIZE can arrive before CreateWindowExW returns, and their handlers use
    // hwnd_, so it is set here and not left to Create().
    window->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* self = reinterpret_cast<PageWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  LRESULT result = 0;
  // Without an object (before WM_NCCREATE or after WM_DESTROY), or when the message was not
  // handled, the default procedure takes over. WM_NCCREATE itself goes there too.
  if (self && self->HandleMessage(message, wparam, lparam, &result))
    return result;
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

bool PageWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  switch (message) {
    case WM_PAINT:
      Paint();
      if (CanBeSeen())
        delegate_->OnPageWindowSeen();
      return true;
    case WM_ERASEBKGND:
      *result = 1;  // Paint() fills the background itself
      return true;
    case WM_COPYDATA:
      *result = OnCopyData(reinterpret_cast<HWND>(wparam), reinterpret_cast<const COPYDATASTRUCT*>(lparam));
      return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR: {
      MSG key = {hwnd_, message, wparam, lparam, static_cast<DWORD>(GetMessageTime()), {}};
      // A key the delegate does not consume goes on to DefWindowProcW, which keeps system keys
      // such as Alt+F4 working.
      return delegate_->OnKeyMessage(key);
    }
    case WM_SIZE:
      delegate_->OnPageWindowResized(LOWORD(lparam), HIWORD(lparam));
      return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      return OnMouse(message, wparam, lparam);
    case WM_CONTEXTMENU: {
      POINT point = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      if (point.x != -1 || point.y != -1)  // (-1, -1) is the menu key
        ScreenToClient(hwnd_, &point);
      delegate_->OnContextMenuRequested(point);
      return true;
    }
    case WM_DESTROY:
      OnDestroy();  // may delete this object: nothing of it after
      return false;
    default:
      return false;
  }
}

LRESULT PageWindow::OnCopyData(HWND sender, const COPYDATASTRUCT* data) {
  return data ? delegate_->OnCopyData(sender, *data) : 0;
}

bool PageWindow::OnMouse(UINT message, WPARAM wparam, LPARAM lparam) {
  POINT point = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  if (message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL)
    ScreenToClient(hwnd_, &point);  // the wheel's point is on the screen
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
    // A click does not give a window the keyboard by itself; without this, key messages would keep
    // going elsewhere.
    SetFocus(hwnd_);
    SetCapture(hwnd_);  // a drag that leaves the window still ends in the page
  } else if (message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP) {
    ReleaseCapture();
  }
  delegate_->OnMouseMessage(message, wparam, point);
  // Right button up does not go on to DefWindowProcW: the page, given the
  // click, raises its own context-menu event, which may be cancelled.
  return true;
}

void PageWindow::Paint() {
  // BeginPaint also marks the area as valid; without it Windows would keep sending WM_PAINT.
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  RECT client;
  GetClientRect(hwnd_, &client);
  int covered_width = 0, covered_height = 0;
  RECT blit = {0, 0, 0, 0};
  const RECT picture = {0, 0, frame_ ? frame_->width : 0, frame_ ? frame_->height : 0};
  // Limits the copy to pixels that are both asked for and in the frame, so a window larger than
  // the picture never reads past its rows.
  if (frame_ && IntersectRect(&blit, &paint.rcPaint, &picture)) {
    // Only the rows asked for, as a top-down picture of its own: no copy, and no doubt about
    // which way the source rows are counted.
    BITMAPINFO bitmap = {};
    bitmap.bmiHeader.biSize = sizeof(bitmap.bmiHeader);
    bitmap.bmiHeader.biWidth = frame_->width;
    bitmap.bmiHeader.biHeight = -(blit.bottom - blit.top);
    bitmap.bmiHeader.biPlanes = 1;
    bitmap.bmiHeader.biBitCount = 32;
    bitmap.bmiHeader.biCompression = BI_RGB;
    // Four bytes a pixel, with no padding between rows. For a frame 100 wide and a paint area from
    // (10, 20) to (60, 50), rows starts 20 * 100 * 4 = 8000 bytes in, biHeight is -30, and 50
    // pixels a row are taken from x = 10.
    const unsigned char* rows = frame_->bgra.data() + static_cast<size_t>(blit.top) * frame_->width * 4;
    SetDIBitsToDevice(dc, blit.left, blit.top, blit.right - blit.left, blit.bottom - blit.top, blit.left, 0, 0,
                      blit.bottom - blit.top, rows, &bitmap, DIB_RGB_COLORS);
  }
  if (frame_) {
    covered_width = frame_->width;
    covered_height = frame_->height;
    ++frames_painted_;
    if (Timeline::On())
      Timeline::Mark("window " + std::to_string(reinterpret_cast<uintptr_t>(hwnd_)) + " painted a picture");
  }
  // Where the frame does not reach (no frame yet, or a resize the engine has not caught up with).
  HBRUSH background = CreateSolidBrush(ToColorRef(background_));
  // The two strips do not overlap: a 100 x 80 frame in a 120 x 90 client area leaves (100,
  // 0)-(120, 90) on the right and (0, 80)-(100, 90) below. With no frame the right strip is the
  // whole client area and the lower one is empty.
  const RECT right = {covered_width, 0, client.right, client.bottom};
  const RECT below = {0, covered_height, covered_width, client.bottom};
  FillRect(dc, &right, background);
  FillRect(dc, &below, background);
  DeleteObject(background);
  EndPaint(hwnd_, &paint);
}

void PageWindow::OnDestroy() {
  // Both links are cleared before the delegate is told, since it may delete this object in the
  // call: the destructor then sees a null hwnd_, and later messages of the dying window find no
  // object.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  hwnd_ = nullptr;
  delegate_->OnPageWindowDestroyed();
}

}  // namespace cef_standin
