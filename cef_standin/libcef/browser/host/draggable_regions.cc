/*
 * Turns the page's region reports into as few client deliveries as possible. OnReported parses a
 * report into the pending list and posts a delivery unless one is outstanding; DeliveryDue later
 * compares that list with the last one delivered.
 */
#include "libcef/browser/host/draggable_regions.h"

#include <algorithm>
#include <utility>

#include "libcef/engine/json.h"

namespace cef_standin {

namespace {

// Limits the value before the cast, since converting a double outside int's range is undefined.
// 3e10 becomes 1000000000, and 2.9 is cut to 2.
int Clamped(const engine::Json& value) {
  const double number = value.get<double>();
  return static_cast<int>(std::max(-1e9, std::min(1e9, number)));
}

// Order counts: the same regions listed differently are a change. The four-iterator form also
// handles lists of different lengths.
bool SameRegions(const std::vector<CefDraggableRegion>& a, const std::vector<CefDraggableRegion>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const CefDraggableRegion& x, const CefDraggableRegion& y) {
                      return x.bounds == y.bounds && x.draggable == y.draggable;
                    });
}

}  // namespace

DraggableRegions::DraggableRegions(PostDelivery post_delivery) : post_delivery_(std::move(post_delivery)) {}

bool DraggableRegions::Parse(const std::string& payload, std::vector<CefDraggableRegion>* regions) {
  // With exceptions turned off, bad JSON gives a discarded value, which fails the array test.
  const engine::Json list = engine::Json::parse(payload, nullptr, false);
  if (!list.is_array())
    return false;
  for (const engine::Json& entry : list) {
    if (!entry.is_array() || entry.size() != 5)
      return false;
    for (const engine::Json& number : entry) {
      if (!number.is_number())
        return false;
    }
    const CefRect rect(Clamped(entry[0]), Clamped(entry[1]), std::max(0, Clamped(entry[2])),
                       std::max(0, Clamped(entry[3])));
    // Entries are appended as they pass, so a failure further on leaves the earlier ones in the
    // caller's vector; OnReported parses into a local for that reason.
    regions->push_back(CefDraggableRegion(rect, entry[4].get<double>() != 0));
  }
  return true;
}

void DraggableRegions::OnReported(const std::string& payload) {
  std::vector<CefDraggableRegion> regions;
  if (!Parse(payload, &regions))
    return;
  pending_.swap(regions);
  // If posting fails the flag stays false, and the next report tries again with its newer list.
  if (!delivery_posted_)
    delivery_posted_ = post_delivery_();
}

bool DraggableRegions::DeliveryDue(std::vector<CefDraggableRegion>* regions) {
  // Cleared even when nothing is delivered, or later reports would never post again. A change
  // undone before delivery, A to B and back to A, ends at the test below.
  delivery_posted_ = false;
  if (SameRegions(pending_, delivered_))
    return false;
  delivered_ = pending_;
  *regions = delivered_;
  return true;
}

}  // namespace cef_standin
