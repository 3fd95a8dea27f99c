/*
 * Reads the engine's list of window features in two ways: entries with an equals sign give
 * position and size, while bare names switch the bars on by being present. Parse fills the
 * features it is handed, and Disposition judges the same list by itself, so neither needs the
 * other to have run.
 */
#include "libcef/browser/popup_features.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace cef_standin {

namespace {

bool Has(const std::vector<std::string>& features, const char* name) {
  return std::find(features.begin(), features.end(), name) != features.end();
}

}  // namespace

bool PopupFeatures::ParseNumber(const std::string& text, int* value) {
  // strtoll would skip leading blanks and accept a plus sign, so the first character is checked
  // here. A lone "-" passes but fails below, because nothing is converted and end stays on it.
  if (text.empty() || text.size() > 32 || (text[0] != '-' && (text[0] < '0' || text[0] > '9')))
    return false;
  errno = 0;
  char* end = nullptr;
  const long long number = std::strtoll(text.c_str(), &end, 10);
  // The whole text must be the number: "400px" stops at the p and is refused. "99999" is accepted
  // and clamped to 16384.
  if (errno != 0 || *end != '\0')
    return false;
  *value = static_cast<int>(std::max<long long>(-kMaxCoordinate, std::min<long long>(kMaxCoordinate, number)));
  return true;
}

void PopupFeatures::Parse(const std::vector<std::string>& engine_features, CefPopupFeatures* features) {
  for (const std::string& feature : engine_features) {
    const size_t equals = feature.find('=');
    if (equals == std::string::npos)
      continue;
    const std::string name = feature.substr(0, equals);
    int value = 0;
    if (!ParseNumber(feature.substr(equals + 1), &value))
      continue;
    // Positions may be zero or negative, but "width=0" matches no branch and leaves widthSet
    // untouched.
    if (name == "left") {
      features->x = value;
      features->xSet = true;
    } else if (name == "top") {
      features->y = value;
      features->ySet = true;
    } else if (name == "width" && value > 0) {
      features->width = value;
      features->widthSet = true;
    } else if (name == "height" && value > 0) {
      features->height = value;
      features->heightSet = true;
    }
  }
  features->menuBarVisible = Has(engine_features, "menubar");
  features->statusBarVisible = Has(engine_features, "status");
  features->toolBarVisible = Has(engine_features, "toolbar");
  features->locationBarVisible = features->toolBarVisible;  // the engine folds the location bar into it
  features->scrollbarsVisible = Has(engine_features, "scrollbars");
  features->resizable = Has(engine_features, "resizable");
  features->fullscreen = false;
  features->dialog = false;
}

cef_window_open_disposition_t PopupFeatures::Disposition(const std::vector<std::string>& engine_features) {
  for (const char* bar : {"menubar", "toolbar", "status", "scrollbars"}) {
    if (!Has(engine_features, bar))
      return WOD_NEW_POPUP;
  }
  return WOD_NEW_FOREGROUND_TAB;
}

}  // namespace cef_standin
