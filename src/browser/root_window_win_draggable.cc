// Draggable regions: where the page says so, pressing and dragging moves the frame.
#include "src/browser/root_window_win.h"
#include "src/browser/util_win.h"

namespace {

const wchar_t kParentWndProcProperty[] = L"CefParentWndProc";
const wchar_t kDraggableRegionProperty[] = L"CefDraggableRegion";

// The signed screen point of a hit-test message, in `hwnd`'s client coordinates.
POINT ClientPointFromHitTest(HWND hwnd, LPARAM lparam) {
  POINT point = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
  ScreenToClient(hwnd, &point);
  return point;
}

}  // namespace

LRESULT RootWindowWin::OnNcHitTest(WPARAM wparam, LPARAM lparam) {
  const LRESULT hit = DefWindowProcW(hwnd_, WM_NCHITTEST, wparam, lparam);
  if (hit != HTCLIENT)
    return hit;
  const POINT point = ClientPointFromHitTest(hwnd_, lparam);
  return PtInRegion(draggable_region_, point.x, point.y) ? HTCAPTION : hit;
}

void RootWindowWin::SetDraggableRegions(const std::vector<CefDraggableRegion>& regions) {
  UpdateDraggableRegion(regions);
  if (!hwnd_)
    return;  // Windows are filtered at the first update after the frame exists.
  if (regions.empty())
    EnumChildWindows(hwnd_, RemoveDragFilter, 0);
  else
    EnumChildWindows(hwnd_, InstallDragFilter, reinterpret_cast<LPARAM>(draggable_region_));
}

void RootWindowWin::UpdateDraggableRegion(const std::vector<CefDraggableRegion>& regions) {
  SetRectRgn(draggable_region_, 0, 0, 0, 0);
  // In page order: later entries override earlier ones where they overlap.
  for (const CefDraggableRegion& region : regions) {
    const RECT rect = ClampedRect(region.bounds.x, region.bounds.y, region.bounds.width, region.bounds.height);
    HRGN part = CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
    if (!part)
      continue;
    CombineRgn(draggable_region_, draggable_region_, part, region.draggable ? RGN_OR : RGN_DIFF);
    DeleteObject(part);
  }
}

BOOL CALLBACK RootWindowWin::InstallDragFilter(HWND hwnd, LPARAM region) {
  if (GetPropW(hwnd, kParentWndProcProperty))
    return TRUE;  // Already filtered, with the same region.
  SetLastError(ERROR_SUCCESS);
  const LONG_PTR previous = SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DraggableChildProc));
  if (!previous && GetLastError() != ERROR_SUCCESS)
    return TRUE;  // Cannot be subclassed: it stays unfiltered.
  SetPropW(hwnd, kParentWndProcProperty, reinterpret_cast<HANDLE>(previous));
  SetPropW(hwnd, kDraggableRegionProperty, reinterpret_cast<HANDLE>(region));
  return TRUE;
}

BOOL CALLBACK RootWindowWin::RemoveDragFilter(HWND hwnd, LPARAM /*unused*/) {
  HANDLE previous = GetPropW(hwnd, kParentWndProcProperty);
  if (previous)
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  RemovePropW(hwnd, kParentWndProcProperty);
  RemovePropW(hwnd, kDraggableRegionProperty);
  return TRUE;
}

LRESULT CALLBACK RootWindowWin::DraggableChildProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  WNDPROC previous = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kParentWndProcProperty));
  HRGN region = reinterpret_cast<HRGN>(GetPropW(hwnd, kDraggableRegionProperty));
  const LRESULT result = CallWindowProcW(previous, hwnd, message, wparam, lparam);
  if (message != WM_NCHITTEST || result != HTCLIENT)
    return result;
  // Inside the region the hit test passes through to the window underneath, finally the frame.
  const POINT point = ClientPointFromHitTest(hwnd, lparam);
  return PtInRegion(region, point.x, point.y) ? HTTRANSPARENT : result;
}
