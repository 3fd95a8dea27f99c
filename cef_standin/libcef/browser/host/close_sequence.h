// The close of one browser as a single state machine. A close may first ask
// the page (its before-unload runs in the engine and may ask the person);
// the person may stay, and then the engine ends the refused close before a
// new one may ask; otherwise the window's close begins (DoClose, then
// WM_CLOSE to the top-level window unless the client closes it), and the
// browser is closed once its window is destroyed.
//
// The state changes on the UI thread only; any thread may read it. Each
// event answers what the browser has to do next, so the steps themselves
// (engine, window, client) stay with the browser.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_HOST_CLOSE_SEQUENCE_H_
#define CEF_STANDIN_LIBCEF_BROWSER_HOST_CLOSE_SEQUENCE_H_
#pragma once

#include <atomic>

namespace cef_standin {

class CloseSequence {
 public:
  // Who asks for the close: the host (CloseBrowser(false)), a forced close, or the page itself.
  enum class Source { kHost, kForce, kPage };
  enum class State {
    kOpen,               // nothing asked
    kAskingPage,         // the page's before-unload decides
    kStaying,            // the person stayed; the engine still ends the refused close
    kStayingCloseAsked,  // ... and a new close waits for that end
    kClosingWindow,      // the window's close began (DoClose, WM_CLOSE), or the window went unasked
    kClientCloses,       // DoClose answered true: the client closes the window
    kClosed,             // the window is gone and OnBeforeClose reported
  };
  // What the browser does after a close request.
  enum class Step {
    kNothing,        // already under way (or closed)
    kAskPage,        // ask the page's before-unload
    kCloseWindow,    // begin the window's close
    kDestroyWindow,  // a forced close ends the close under way at once
  };

  CloseSequence() = default;

  State state() const { return state_.load(); }
  // The window's close began (or ended): the page is no longer asked anything.
  bool window_closing() const { return state() >= State::kClosingWindow; }
  bool closed() const { return state() == State::kClosed; }

  // The current document has a before-unload handler (the page says so); a new document says
  // its own.
  void SetUnloadHandler(bool has_handler) { unload_handler_ = has_handler; }
  bool has_unload_handler() const { return unload_handler_; }

  // A close is asked for; |page_answers_first|: the page can be asked (it is alive and has a
  // before-unload, or tests want the page's answer awaited).
  Step OnCloseRequested(Source source, bool page_answers_first);
  // The page's before-unload let it go (and the engine closed it): true when the window's
  // close follows.
  bool OnUnloadAgreed();
  // The person answered the before-unload dialog with "stay": true when that refuses a close
  // under way (the engine is told), false for a question no close asked.
  bool OnPersonStayed();
  // The engine ended the refused close: true when a close asked meanwhile asks now.
  bool OnUnloadRefused();
  // The page is gone: true when a close that waited for it goes on. A close the person stayed
  // through ends here (the browser stays).
  bool OnPageGone();
  // The window's close begins (DoClose is asked next).
  void OnWindowCloseBegins();
  // DoClose answered true.
  void OnClientCloses();
  // The window was destroyed, asked or not.
  void OnWindowDestroyed();
  // The browser's close ends: true the first time only.
  bool OnFinished();

 private:
  bool asking_page() const;

  std::atomic<State> state_{State::kOpen};
  bool unload_handler_ = false;

  CloseSequence(const CloseSequence&) = delete;
  CloseSequence& operator=(const CloseSequence&) = delete;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_HOST_CLOSE_SEQUENCE_H_
