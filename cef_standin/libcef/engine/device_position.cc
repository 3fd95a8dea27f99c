/*
 * Keeps one position for the whole process behind a lock and turns it into override parameters on
 * request. Set and Clear only change the stored state; a caller must fetch OverrideParams again to
 * pass it on.
 */
#include "libcef/engine/device_position.h"

#include <mutex>

namespace cef_standin {
namespace engine {

namespace {

std::mutex g_lock;
bool g_known = false;
double g_latitude = 0;
double g_longitude = 0;
double g_accuracy = 0;

}  // namespace

void DevicePosition::Set(double latitude, double longitude, double accuracy) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_known = true;
  g_latitude = latitude;
  g_longitude = longitude;
  g_accuracy = accuracy;
}

void DevicePosition::Clear() {
  std::lock_guard<std::mutex> lock(g_lock);
  // The old numbers stay, but OverrideParams does not read them while the flag is false.
  g_known = false;
}

Json DevicePosition::OverrideParams() {
  std::lock_guard<std::mutex> lock(g_lock);
  if (!g_known)
    return Json::object();  // The engine then answers "position unavailable".
  return Json{{"latitude", g_latitude}, {"longitude", g_longitude}, {"accuracy", g_accuracy}};
}

}  // namespace engine
}  // namespace cef_standin
