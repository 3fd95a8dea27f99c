#ifndef MORNIX_SRC_BROWSER_APP_CONTEXT_H_
#define MORNIX_SRC_BROWSER_APP_CONTEXT_H_

#include <string>

#include "include/cef_app.h"

class WindowManager;

// Process-wide context of the browser process: the fixed start page and colour, the runtime's
// settings, the window manager and where downloads are proposed.
class AppContext {
 public:
  // The process-wide instance, or null outside its life.
  static AppContext* Get();

  // Full path (UTF-8) proposed for a downloaded file of this name; empty when the
  // Documents folder cannot be found.
  virtual std::string DownloadPathFor(const std::string& file_name) = 0;
  virtual std::string StartUrl() = 0;
  virtual cef_color_t BackgroundColor() = 0;
  // Fills a zeroed settings structure with the program's fixed values.
  virtual void FillSettings(CefSettings& settings) = 0;
  // Null before a successful Initialize and after Shutdown. Not owned by the caller.
  virtual WindowManager* GetWindowManager() = 0;
  virtual ~AppContext();

 protected:
  AppContext();

 private:
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;
};

#endif  // MORNIX_SRC_BROWSER_APP_CONTEXT_H_
