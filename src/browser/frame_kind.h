#ifndef MORNIX_SRC_BROWSER_FRAME_KIND_H_
#define MORNIX_SRC_BROWSER_FRAME_KIND_H_

// What a frame window hosts. The start page's frame makes its own browser; the runtime makes the
// browser of a popup and of developer tools, which a frame prepares for and waits for. Developer
// tools have no menu bar, and F11 looks for them by this kind.
enum class FrameKind {
  kMain,      // the start page, or a page the program opens itself
  kPopup,     // a window a page opened
  kDevTools,  // a browser's developer tools
};

#endif  // MORNIX_SRC_BROWSER_FRAME_KIND_H_
