// Windows wrappers: main arguments and window information.
#ifndef CEF_INCLUDE_INTERNAL_CEF_WIN_H_
#define CEF_INCLUDE_INTERNAL_CEF_WIN_H_
#pragma once

#include "include/internal/cef_types_win.h"
#include "include/internal/cef_types_wrappers.h"

typedef cef_cursor_handle_t CefCursorHandle;
typedef cef_event_handle_t CefEventHandle;
typedef cef_window_handle_t CefWindowHandle;

struct CefMainArgsTraits {
  typedef cef_main_args_t struct_type;
  static inline void init(struct_type*) {}
  static inline void clear(struct_type*) {}
  static inline void set(const struct_type* src, struct_type* target, bool) { target->instance = src->instance; }
};

class CefMainArgs : public CefStructBase<CefMainArgsTraits> {
 public:
  typedef CefStructBase<CefMainArgsTraits> parent;

  CefMainArgs() : parent() {}
  explicit CefMainArgs(const cef_main_args_t& r) : parent(r) {}
  // Explicit: copies are made on purpose only (no passing or returning by value).
  explicit CefMainArgs(const CefMainArgs& r) : parent(r) {}
  explicit CefMainArgs(HINSTANCE hInstance) : parent() { instance = hInstance; }
  CefMainArgs& operator=(const CefMainArgs& r) = default;
};

struct CefWindowInfoTraits {
  typedef cef_window_info_t struct_type;

  static inline void init(struct_type*) {}

  static inline void clear(struct_type* s) { cef_string_clear(&s->window_name); }

  static inline void set(const struct_type* src, struct_type* target, bool copy) {
    target->ex_style = src->ex_style;
    cef_string_set(src->window_name.str, src->window_name.length, &target->window_name, copy);
    target->style = src->style;
    target->x = src->x;
    target->y = src->y;
    target->width = src->width;
    target->height = src->height;
    target->parent_window = src->parent_window;
    target->menu = src->menu;
    target->transparent_painting_enabled = src->transparent_painting_enabled;
    target->windowless_rendering_enabled = src->windowless_rendering_enabled;
    target->window = src->window;
  }
};

class CefWindowInfo : public CefStructBase<CefWindowInfoTraits> {
 public:
  typedef CefStructBase<CefWindowInfoTraits> parent;

  CefWindowInfo() : parent() {}
  explicit CefWindowInfo(const cef_window_info_t& r) : parent(r) {}
  // Explicit: copies are made on purpose only (no passing or returning by value).
  explicit CefWindowInfo(const CefWindowInfo& r) : parent(r) {}
  CefWindowInfo& operator=(const CefWindowInfo& r) = default;

  // Create the browser as a child window of |parent| at |windowRect|.
  void SetAsChild(CefWindowHandle parent_handle, RECT windowRect) {
    style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VISIBLE;
    parent_window = parent_handle;
    x = windowRect.left;
    y = windowRect.top;
    width = windowRect.right - windowRect.left;
    height = windowRect.bottom - windowRect.top;
  }

  // Create the browser as a popup window owned by |parent|.
  void SetAsPopup(CefWindowHandle parent_handle, const CefString& windowName) {
    style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE;
    parent_window = parent_handle;
    x = CW_USEDEFAULT;
    y = CW_USEDEFAULT;
    width = CW_USEDEFAULT;
    height = CW_USEDEFAULT;
    cef_string_copy(windowName.c_str(), windowName.length(), &window_name);
  }

  // Render off screen; |parent| gives the screen and dialogs' owner.
  void SetAsWindowless(CefWindowHandle parent_handle, bool transparent) {
    windowless_rendering_enabled = TRUE;
    parent_window = parent_handle;
    transparent_painting_enabled = transparent;
  }
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_WIN_H_
