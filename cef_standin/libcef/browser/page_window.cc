#include "libcef/browser/page_window.h"

#include <windowsx.h>

#include "cef_standin/browser_test_api.h"
#include "libcef/utf_conversion.h"

namespace cef_standin {

namespace {

// A face with CJK glyphs (font substitution maps it where it is missing).
const wchar_t kFontFace[] = L"Microsoft YaHei UI";
constexpr int kMargin = 12;

HINSTANCE ModuleHandle() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ModuleHandle), &module);
  return module;
}

COLORREF ToColorRef(cef_color_t argb) {
  return RGB(CefColorGetR(argb), CefColorGetG(argb), CefColorGetB(argb));
}

// Dark text on light backgrounds, light text on dark ones.
COLORREF TextColorOn(cef_color_t background, bool dimmed) {
  const int luminance =
      (299 * CefColorGetR(background) + 587 * CefColorGetG(background) + 114 * CefColorGetB(background)) / 1000;
  if (luminance > 128)
    return dimmed ? RGB(0x60, 0x60, 0x60) : RGB(0, 0, 0);
  return dimmed ? RGB(0xC0, 0xC0, 0xC0) : RGB(0xFF, 0xFF, 0xFF);
}

}  // namespace

const wchar_t PageWindow::kClassName[] = L"CefBrowserWindow";

PageWindow::PageWindow(PageWindowDelegate* delegate) : delegate_(delegate) {}

PageWindow::~PageWindow() {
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
  window_class.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = ModuleHandle();
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = kClassName;
  RegisterClassExW(&window_class);  // a failure shows as a failed CreateWindowExW
}

bool PageWindow::Create(const cef_window_info_t& info, const PageContent& content) {
  RegisterClassOnce();
  content_ = content;
  DWORD style = info.style;
  HWND parent = info.parent_window;
  if (parent && !IsWindow(parent))
    return false;  // the parent is gone already (closed while the browser was on its way)
  if ((style & WS_CHILD) && !parent)
    style = (style & ~WS_CHILD) | WS_POPUP;
  const std::wstring name(info.window_name.str ? info.window_name.str : L"", info.window_name.length);
  // A child's menu handle is its control id.
  HMENU menu = (style & WS_CHILD) ? info.menu : nullptr;
  hwnd_ = CreateWindowExW(info.ex_style, kClassName, name.c_str(), style, info.x, info.y, info.width, info.height,
                          parent, menu, ModuleHandle(), this);
  return hwnd_ != nullptr;
}

void PageWindow::SetContent(const PageContent& content) {
  content_ = content;
  if (hwnd_)
    InvalidateRect(hwnd_, nullptr, TRUE);
}

LRESULT CALLBACK PageWindow::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* window = static_cast<PageWindow*>(create->lpCreateParams);
    window->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* self = reinterpret_cast<PageWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  LRESULT result = 0;
  if (self && self->HandleMessage(message, wparam, lparam, &result))
    return result;
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

bool PageWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  switch (message) {
    case WM_PAINT:
      Paint();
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
      return delegate_->OnKeyMessage(key);
    }
    case WM_LBUTTONDOWN:
      SetFocus(hwnd_);
      return true;
    case WM_CONTEXTMENU: {
      POINT point = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      if (point.x == -1 && point.y == -1) {  // the menu key: at the window's corner
        point = {0, 0};
        ClientToScreen(hwnd_, &point);
      }
      delegate_->OnContextMenuRequested(point);
      return true;
    }
    case WM_NCDESTROY:
      OnNcDestroy();
      return false;
    default:
      return false;
  }
}

LRESULT PageWindow::OnCopyData(HWND sender, const COPYDATASTRUCT* data) {
  if (!data || data->dwData != browser_test::kPageCommandData || (data->cbData > 0 && !data->lpData))
    return 0;
  const std::string command(static_cast<const char*>(data->lpData), data->cbData);
  std::string reply;
  const bool known = delegate_->OnPageCommand(command, &reply);
  if (sender && IsWindow(sender)) {
    COPYDATASTRUCT answer = {browser_test::kPageReplyData, static_cast<DWORD>(reply.size()),
                             const_cast<char*>(reply.data())};
    SendMessageW(sender, WM_COPYDATA, reinterpret_cast<WPARAM>(hwnd_), reinterpret_cast<LPARAM>(&answer));
  }
  return known ? 1 : 0;
}

HFONT PageWindow::Font(int height, int weight) {
  return CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, kFontFace);
}

void PageWindow::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  RECT client;
  GetClientRect(hwnd_, &client);
  HBRUSH background = CreateSolidBrush(ToColorRef(content_.background));
  FillRect(dc, &client, background);
  DeleteObject(background);
  SetBkMode(dc, TRANSPARENT);

  RECT area = {client.left + kMargin, client.top + kMargin, client.right - kMargin, client.bottom - kMargin};
  struct Block {
    const std::wstring* text;
    int height;
    int weight;
    bool dimmed;
    UINT format;
  };
  const Block blocks[] = {
      {&content_.title, 22, FW_BOLD, false, DT_SINGLELINE | DT_END_ELLIPSIS},
      {&content_.address, 13, FW_NORMAL, true, DT_SINGLELINE | DT_PATH_ELLIPSIS},
      {&content_.text, 15, FW_NORMAL, false, DT_WORDBREAK | DT_EDITCONTROL},
  };
  for (const Block& block : blocks) {
    if (block.text->empty() || area.top >= area.bottom)
      continue;
    HFONT font = Font(block.height, block.weight);
    HGDIOBJ previous = SelectObject(dc, font);
    SetTextColor(dc, TextColorOn(content_.background, block.dimmed));
    RECT measured = area;
    DrawTextW(dc, block.text->c_str(), static_cast<int>(block.text->size()), &measured,
              block.format | DT_NOPREFIX | DT_CALCRECT);
    RECT target = area;
    DrawTextW(dc, block.text->c_str(), static_cast<int>(block.text->size()), &target, block.format | DT_NOPREFIX);
    area.top += (measured.bottom - measured.top) + kMargin / 2;
    SelectObject(dc, previous);
    DeleteObject(font);
  }
  EndPaint(hwnd_, &paint);
}

void PageWindow::OnNcDestroy() {
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  hwnd_ = nullptr;
  delegate_->OnPageWindowDestroyed();
}

}  // namespace cef_standin
