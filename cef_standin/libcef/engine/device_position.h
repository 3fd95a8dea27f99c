// The position the engine's pages find for navigator.geolocation. As the real
// runtime without a position source, there is none by default: a permitted
// request ends with "position unavailable". The test interface gives one, as a
// device would.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_DEVICE_POSITION_H_
#define CEF_STANDIN_LIBCEF_ENGINE_DEVICE_POSITION_H_
#pragma once

#include "libcef/engine/json.h"

namespace cef_standin {
namespace engine {

class DevicePosition {
 public:
  // Any thread. Pages set up from now on find it; live ones once told again.
  static void Set(double latitude, double longitude, double accuracy);
  static void Clear();
  // The parameters of Emulation.setGeolocationOverride for it (none: unavailable).
  static Json OverrideParams();
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_DEVICE_POSITION_H_
