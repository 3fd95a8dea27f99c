// The native window of a browser (class "CefBrowserWindow"): paints, on
// the browser's background colour, the page's title, address and text, so
// a screenshot shows which page is open; passes window events to its
// delegate. UI thread only.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_PAGE_WINDOW_H_
#define CEF_STANDIN_LIBCEF_BROWSER_PAGE_WINDOW_H_
#pragma once

#include <windows.h>

#include <string>

#include "include/internal/cef_types.h"
#include "libcef/browser/page_window_delegate.h"

namespace cef_standin {

struct PageContent {
  std::wstring title;
  std::wstring address;
  std::wstring text;
  cef_color_t background = 0xFFFFFFFF;
};

class PageWindow {
 public:
  static const wchar_t kClassName[];

  explicit PageWindow(PageWindowDelegate* delegate);
  // Destroys the window if it still exists (the delegate hears of it).
  ~PageWindow();

  // Creates the window from the window info (styles, rectangle, parent,
  // name, menu id). A child style without a parent becomes a popup
  // window. False when the window could not be made, also when the parent
  // named no longer exists.
  bool Create(const cef_window_info_t& info, const PageContent& content);

  HWND hwnd() const { return hwnd_; }
  void SetContent(const PageContent& content);
  const PageContent& content() const { return content_; }

 private:
  static void RegisterClassOnce();
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  bool HandleMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  void Paint();
  LRESULT OnCopyData(HWND sender, const COPYDATASTRUCT* data);
  void OnNcDestroy();
  HFONT Font(int height, int weight);

  PageWindowDelegate* delegate_;
  HWND hwnd_ = nullptr;
  PageContent content_;

  PageWindow(const PageWindow&) = delete;
  PageWindow& operator=(const PageWindow&) = delete;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_PAGE_WINDOW_H_
