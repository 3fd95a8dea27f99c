// What a page's window features (as the engine reports them: "left=10",
// "width=400", "menubar", ...) mean to OnBeforePopup: the features and the
// disposition. Numbers the page got wrong give a safe answer: a value that
// is no integer is not set, a width or height below 1 is not set, and every
// value is kept within what a window can be.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_POPUP_FEATURES_H_
#define CEF_STANDIN_LIBCEF_BROWSER_POPUP_FEATURES_H_
#pragma once

#include <string>
#include <vector>

#include "include/cef_life_span_handler.h"

namespace cef_standin {

class PopupFeatures {
 public:
  // The largest distance from the screen's origin and the largest side a popup may ask for.
  static constexpr int kMaxCoordinate = 16384;

  static void Parse(const std::vector<std::string>& engine_features, CefPopupFeatures* features);
  // A window with a bar or scroll bars left out is a popup; one with all of them a new tab.
  static cef_window_open_disposition_t Disposition(const std::vector<std::string>& engine_features);

 private:
  static bool ParseNumber(const std::string& text, int* value);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_POPUP_FEATURES_H_
