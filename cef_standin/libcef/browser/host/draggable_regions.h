// The page's draggable regions on their way to the client: the page's
// script reports every change, a burst reaches the client once (a delivery
// posted for it carries the last list), and a list equal to the last one
// delivered is never delivered again. UI thread.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_HOST_DRAGGABLE_REGIONS_H_
#define CEF_STANDIN_LIBCEF_BROWSER_HOST_DRAGGABLE_REGIONS_H_
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "include/internal/cef_types_wrappers.h"

namespace cef_standin {

class DraggableRegions {
 public:
  // Posts DeliveryDue() to come later; false when it could not be posted.
  using PostDelivery = std::function<bool()>;

  explicit DraggableRegions(PostDelivery post_delivery);

  // The page's report, JSON [[x, y, width, height, draggable], ...]; anything else changes
  // nothing.
  void OnReported(const std::string& payload);
  // The posted delivery: true with the list the client hears of, unless it has heard it last.
  bool DeliveryDue(std::vector<CefDraggableRegion>* regions);

  // The page's report as regions (numbers kept within a safe range, negative sizes as 0);
  // false when it is not such a list.
  static bool Parse(const std::string& payload, std::vector<CefDraggableRegion>* regions);

 private:
  const PostDelivery post_delivery_;
  std::vector<CefDraggableRegion> delivered_;
  std::vector<CefDraggableRegion> pending_;
  bool delivery_posted_ = false;

  DraggableRegions(const DraggableRegions&) = delete;
  DraggableRegions& operator=(const DraggableRegions&) = delete;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_HOST_DRAGGABLE_REGIONS_H_
