#include "libcef/browser/host/close_sequence.h"

namespace cef_standin {

bool CloseSequence::asking_page() const {
  const State now = state();
  return now == State::kAskingPage || now == State::kStaying || now == State::kStayingCloseAsked;
}

CloseSequence::Step CloseSequence::OnCloseRequested(Source source, bool page_answers_first) {
  switch (state()) {
    case State::kClosed:
      return Step::kNothing;
    case State::kClosingWindow:
    case State::kClientCloses:
      // A second request: a forced one ends what the first one started.
      return source == Source::kForce ? Step::kDestroyWindow : Step::kNothing;
    case State::kOpen:
    case State::kAskingPage:
    case State::kStaying:
    case State::kStayingCloseAsked:
      break;
  }
  if (source != Source::kHost || !page_answers_first)
    return Step::kCloseWindow;
  switch (state()) {
    case State::kOpen:
      state_ = State::kAskingPage;
      return Step::kAskPage;
    case State::kStaying:
      // A close sent to the engine now would merge into the refused one and vanish: it waits.
      state_ = State::kStayingCloseAsked;
      return Step::kNothing;
    default:
      return Step::kNothing;  // the page is asked already
  }
}

bool CloseSequence::OnUnloadAgreed() {
  return asking_page();
}

bool CloseSequence::OnPersonStayed() {
  if (state() == State::kAskingPage)
    state_ = State::kStaying;
  return asking_page();
}

bool CloseSequence::OnUnloadRefused() {
  const State now = state();
  if (now != State::kStaying && now != State::kStayingCloseAsked)
    return false;
  state_ = State::kOpen;
  return now == State::kStayingCloseAsked;
}

bool CloseSequence::OnPageGone() {
  const State now = state();
  if (now == State::kStaying)
    state_ = State::kOpen;  // one the person chose to stay on closes only when asked again
  // A page that is gone cannot object.
  return now == State::kAskingPage || now == State::kStayingCloseAsked;
}

void CloseSequence::OnWindowCloseBegins() {
  state_ = State::kClosingWindow;
}

void CloseSequence::OnClientCloses() {
  if (state() == State::kClosingWindow)
    state_ = State::kClientCloses;
}

void CloseSequence::OnWindowDestroyed() {
  if (!window_closing())
    state_ = State::kClosingWindow;  // destroyed without a close request
}

bool CloseSequence::OnFinished() {
  return state_.exchange(State::kClosed) != State::kClosed;
}

}  // namespace cef_standin
