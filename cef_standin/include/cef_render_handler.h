/*
 * Interface through which a client supplies the view geometry and receives the painted pixels of a
 * browser that draws into memory instead of a window. The rectangle from GetViewRect sets the size
 * of the view, and OnPaint later delivers its contents. Those two must be implemented; the other
 * methods default to declining or doing nothing.
 */
#ifndef CEF_INCLUDE_CEF_RENDER_HANDLER_H_
#define CEF_INCLUDE_CEF_RENDER_HANDLER_H_
#pragma once

#include <vector>

#include "include/cef_base.h"
#include "include/cef_browser.h"

// Off-screen rendering. The stand-in runtime renders windowed only.
/*--cef(source=client)--*/
class CefRenderHandler : public virtual CefBase {
 public:
  typedef cef_paint_element_type_t PaintElementType;
  typedef std::vector<CefRect> RectList;

  virtual bool GetRootScreenRect(CefRefPtr<CefBrowser> browser, CefRect& rect) { return false; }

  virtual bool GetViewRect(CefRefPtr<CefBrowser> browser, CefRect& rect) = 0;

  // The default leaves screenX and screenY untouched, so an override must fill both before it
  // returns true.
  virtual bool GetScreenPoint(CefRefPtr<CefBrowser> browser, int viewX, int viewY, int& screenX, int& screenY) {
    return false;
  }

  virtual bool GetScreenInfo(CefRefPtr<CefBrowser> browser, CefScreenInfo& screen_info) { return false; }

  virtual void OnPopupShow(CefRefPtr<CefBrowser> browser, bool show) {}

  virtual void OnPopupSize(CefRefPtr<CefBrowser> browser, const CefRect& rect) {}

  // The buffer covers the whole view, not just dirtyRects, at four bytes a pixel: 800 by 600 takes
  // 1,920,000 bytes.
  virtual void OnPaint(CefRefPtr<CefBrowser> browser,
                       PaintElementType type,
                       const RectList& dirtyRects,
                       const void* buffer,
                       int width,
                       int height) = 0;

  virtual void OnScrollOffsetChanged(CefRefPtr<CefBrowser> browser, double x, double y) {}
};

#endif  // CEF_INCLUDE_CEF_RENDER_HANDLER_H_
