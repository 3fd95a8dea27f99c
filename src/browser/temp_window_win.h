#ifndef MORNIX_SRC_BROWSER_TEMP_WINDOW_WIN_H_
#define MORNIX_SRC_BROWSER_TEMP_WINDOW_WIN_H_

#include <windows.h>

// A hidden top-level window that parents popup browsers from the moment the runtime asks about
// them until their own frame window exists. One per process, owned by the window manager.
class TempWindowWin {
 public:
  TempWindowWin();
  ~TempWindowWin();

  // The hidden window of the process's instance. Any thread; null when there is none.
  static HWND GetWindowHandle();

 private:
  HWND hwnd_;

  TempWindowWin(const TempWindowWin&) = delete;
  TempWindowWin& operator=(const TempWindowWin&) = delete;
};

#endif  // MORNIX_SRC_BROWSER_TEMP_WINDOW_WIN_H_
