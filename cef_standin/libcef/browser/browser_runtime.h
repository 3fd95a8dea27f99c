// What CefShutdown asks of the browser runtime.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_BROWSER_RUNTIME_H_
#define CEF_STANDIN_LIBCEF_BROWSER_BROWSER_RUNTIME_H_
#pragma once

namespace cef_standin {

class BrowserRuntime {
 public:
  // Call from CefInitialize once the engine is connected: a lost engine
  // ends every page (each browser reports its termination on the UI thread).
  static void WatchEngine();

  // Call from CefShutdown after the runtime threads have stopped (their
  // queued tasks released). Fatal checks that every browser has closed and
  // that the runtime holds no client, handler or request context any more.
  static void Shutdown();
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_BROWSER_RUNTIME_H_
