// A browser's close as one state machine: each row plays a sequence of
// events and compares what the sequence answered at each step (the step the
// browser takes next) and the state it ends in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libcef/browser/host/close_sequence.h"

namespace cef_standin {
namespace {

using Source = CloseSequence::Source;
using State = CloseSequence::State;
using Step = CloseSequence::Step;

// Replays scripted closes against CloseSequence, with no browser or window created here. A table
// row lists events; Play feeds each one to the sequence and turns the answer into a string, with
// StepName spelling out the steps, so one list can hold steps and yes/no answers alike. The first
// test compares that list and the final state with the row. The second calls the sequence directly
// to check the queries window_closing and closed. No state is shared: each row, and the second
// test, has a sequence of its own.
enum class Event {
  kHostAsks,        // CloseBrowser(false), the page alive with a before-unload
  kHostAsksNoPage,  // CloseBrowser(false), nothing to ask (no handler, or the page is gone)
  kForced,          // CloseBrowser(true)
  kPageCloses,      // window.close()
  kUnloadAgreed,
  kPersonStayed,
  kUnloadRefused,
  kPageGone,
  kWindowCloseBegins,
  kClientCloses,
  kWindowDestroyed,
  kFinished,
};

// Steps become words so that they fit in the same answer list as yes, no and a dash, and so that a
// failed row prints readable text. The question mark covers a value outside the enum and matches
// no row's expected answer.
const char* StepName(Step step) {
  switch (step) {
    case Step::kNothing:
      return "nothing";
    case Step::kAskPage:
      return "ask-page";
    case Step::kCloseWindow:
      return "close-window";
    case Step::kDestroyWindow:
      return "destroy-window";
  }
  return "?";
}

// What the sequence answered to |event|: a step, yes/no, or "-" for events without an answer.
std::string Play(CloseSequence& close, Event event) {
  switch (event) {
    case Event::kHostAsks:
      return StepName(close.OnCloseRequested(Source::kHost, true));
    case Event::kHostAsksNoPage:
      return StepName(close.OnCloseRequested(Source::kHost, false));
    case Event::kForced:
      // A forced close also passes true here, yet the rows expect it to skip the question: after
      // kHostAsks it answers close-window, not ask-page.
      return StepName(close.OnCloseRequested(Source::kForce, true));
    case Event::kPageCloses:
      return StepName(close.OnCloseRequested(Source::kPage, true));
    case Event::kUnloadAgreed:
      return close.OnUnloadAgreed() ? "yes" : "no";
    case Event::kPersonStayed:
      return close.OnPersonStayed() ? "yes" : "no";
    case Event::kUnloadRefused:
      return close.OnUnloadRefused() ? "yes" : "no";
    case Event::kPageGone:
      return close.OnPageGone() ? "yes" : "no";
    case Event::kWindowCloseBegins:
      // This call gives nothing back, but the dash still takes a place in the list, so that the
      // nth answer keeps belonging to the nth event.
      close.OnWindowCloseBegins();
      return "-";
    case Event::kClientCloses:
      close.OnClientCloses();
      return "-";
    case Event::kWindowDestroyed:
      close.OnWindowDestroyed();
      return "-";
    case Event::kFinished:
      // Finishing answers yes only once: the first row plays kFinished twice and expects yes, then
      // no.
      return close.OnFinished() ? "yes" : "no";
  }
  return "?";
}

struct CloseCase {
  const char* name;
  std::vector<Event> events;
  // One answer per event, in the same order. The lists are compared whole, so a row with a missing
  // or extra answer fails.
  std::vector<std::string> answers;
  State last;
};

TEST(CloseSequenceTest, EachSequenceAnswersAndEndsAsItsRowSays) {
  using E = Event;
  // The refusal rows turn on whether a new close came after kPersonStayed. With one,
  // kUnloadRefused answers yes and the next kHostAsks gets ask-page again; without one it answers
  // no and the state is kOpen. kPageGone follows the same split. A close-window answer alone does
  // not move the state: the row ending in kPageCloses is still kOpen, because kClosingWindow comes
  // only with OnWindowCloseBegins.
  const CloseCase kCases[] = {
      {"the page agrees, the window goes",
       {E::kHostAsks, E::kUnloadAgreed, E::kWindowCloseBegins, E::kWindowDestroyed, E::kFinished, E::kFinished},
       {"ask-page", "yes", "-", "-", "yes", "no"},
       State::kClosed},
      {"a second close while the page is asked waits for its answer",
       {E::kHostAsks, E::kHostAsks, E::kHostAsksNoPage},
       {"ask-page", "nothing", "close-window"},
       State::kAskingPage},
      {"a close asked while the refused one ends asks once it ended",
       {E::kHostAsks, E::kPersonStayed, E::kHostAsks, E::kHostAsks, E::kUnloadRefused, E::kHostAsks},
       {"ask-page", "yes", "nothing", "nothing", "yes", "ask-page"},
       State::kAskingPage},
      {"staying without a new close leaves the browser open",
       {E::kHostAsks, E::kPersonStayed, E::kUnloadRefused, E::kUnloadAgreed},
       {"ask-page", "yes", "no", "no"},
       State::kOpen},
      {"a before-unload question no close asked is no refusal",
       {E::kPersonStayed, E::kUnloadRefused, E::kUnloadAgreed},
       {"no", "no", "no"},
       State::kOpen},
      {"a forced close does not wait for the page",
       {E::kHostAsks, E::kForced},
       {"ask-page", "close-window"},
       State::kAskingPage},
      {"a forced close during the window's close destroys it; others are ignored",
       {E::kHostAsksNoPage, E::kWindowCloseBegins, E::kHostAsks, E::kPageCloses, E::kForced},
       {"close-window", "-", "nothing", "nothing", "destroy-window"},
       State::kClosingWindow},
      {"the client closing its window still yields to a forced close",
       {E::kWindowCloseBegins, E::kClientCloses, E::kHostAsks, E::kForced},
       {"-", "-", "nothing", "destroy-window"},
       State::kClientCloses},
      {"a page gone while asked lets the close go on",
       {E::kHostAsks, E::kPageGone},
       {"ask-page", "yes"},
       State::kAskingPage},
      {"a page gone after the person stayed keeps the browser",
       {E::kHostAsks, E::kPersonStayed, E::kPageGone, E::kUnloadRefused},
       {"ask-page", "yes", "no", "no"},
       State::kOpen},
      {"a page gone while a new close waited lets it go on",
       {E::kHostAsks, E::kPersonStayed, E::kHostAsks, E::kPageGone},
       {"ask-page", "yes", "nothing", "yes"},
       State::kStayingCloseAsked},
      {"a page gone with nothing asked changes nothing",
       {E::kPageGone, E::kPageCloses},
       {"no", "close-window"},
       State::kOpen},
      {"a window destroyed unasked ends the asking; later closes do nothing",
       {E::kHostAsks, E::kWindowDestroyed, E::kUnloadAgreed, E::kPersonStayed, E::kHostAsks, E::kFinished},
       {"ask-page", "-", "no", "no", "nothing", "yes"},
       State::kClosed},
      {"a closed browser answers nothing",
       {E::kFinished, E::kHostAsks, E::kForced, E::kClientCloses, E::kWindowDestroyed, E::kPageGone},
       {"yes", "nothing", "nothing", "-", "-", "no"},
       State::kClosed},
  };
  for (const CloseCase& row : kCases) {
    // A fresh sequence per row starts out open, so no row depends on the one before it.
    CloseSequence close;
    std::vector<std::string> answers;
    for (Event event : row.events)
      answers.push_back(Play(close, event));
    EXPECT_EQ(row.answers, answers) << row.name;
    // Compared as ints so that a mismatch prints plain numbers. EXPECT rather than ASSERT lets the
    // remaining rows run after a failure.
    EXPECT_EQ(static_cast<int>(row.last), static_cast<int>(close.state())) << row.name;
  }
}

// OnWindowCloseBegins is what turns window_closing true. OnFinished is accepted here without
// OnWindowDestroyed before it, and window_closing stays true after closed does, so the two are not
// exclusive.
TEST(CloseSequenceTest, OnlyTheWindowsCloseCountsAsClosing) {
  CloseSequence close;
  EXPECT_EQ(Step::kAskPage, close.OnCloseRequested(Source::kHost, true));
  EXPECT_FALSE(close.window_closing()) << "a page still asked may keep its browser";
  close.OnWindowCloseBegins();
  EXPECT_TRUE(close.window_closing());
  EXPECT_FALSE(close.closed());
  EXPECT_TRUE(close.OnFinished());
  EXPECT_TRUE(close.window_closing());
  EXPECT_TRUE(close.closed());
}

}  // namespace
}  // namespace cef_standin
