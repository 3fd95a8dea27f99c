/*
 * Process-wide switches through which tests steer and watch browser creation and closing; the
 * setters store a value and the browser code asks for it at the matching step. Single values are
 * atomics, while the set of openers whose popups shall fail has its own mutex.
 */
#include "libcef/testing/life_span_hooks.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>

namespace cef_standin {

namespace {

std::atomic<browser_test::LifeSpanObserver> g_observer{nullptr};
std::atomic<bool> g_fail_next_creation{false};
std::mutex g_failing_openers_mutex;
std::set<int> g_failing_openers;
std::atomic<bool> g_close_steps_deferred{false};

int ReadCreationDelay() {
  wchar_t value[16] = {};
  if (GetEnvironmentVariableW(L"CEF_STANDIN_BROWSER_CREATION_DELAY_MS", value, 16) == 0)
    return 0;
  const int delay = _wtoi(value);
  // Text that is no number, a negative value or one above a minute means no delay: "250" gives
  // 250, "60001" gives 0.
  return delay > 0 && delay <= 60000 ? delay : 0;
}

}  // namespace

void SetLifeSpanObserver(browser_test::LifeSpanObserver observer) {
  g_observer = observer;
}

void NotifyLifeSpanObserver(const char* callback, int browser_id) {
  if (browser_test::LifeSpanObserver observer = g_observer.load())
    observer(callback, browser_id);
}

int BrowserCreationDelayMs() {
  // The environment is read at the first call only; later changes to it have no effect.
  static const int delay = ReadCreationDelay();
  return delay;
}

void SetCloseStepsDeferred(bool deferred) {
  g_close_steps_deferred = deferred;
}

bool CloseStepsDeferred() {
  return g_close_steps_deferred;
}

void FailNextBrowserCreation() {
  g_fail_next_creation = true;
}

void FailPopupCreation(int opener_id, bool armed) {
  std::lock_guard<std::mutex> lock(g_failing_openers_mutex);
  if (armed)
    g_failing_openers.insert(opener_id);
  else
    g_failing_openers.erase(opener_id);
}

bool TakeBrowserCreationFailure(int opener_id) {
  // exchange reads and clears in one step, so two requests cannot both use up the same failure. A
  // popup that fails here leaves its opener armed.
  if (g_fail_next_creation.exchange(false))
    return true;
  std::lock_guard<std::mutex> lock(g_failing_openers_mutex);
  // erase both tests and disarms the opener, so one arming fails one popup.
  return opener_id != 0 && g_failing_openers.erase(opener_id) > 0;
}

}  // namespace cef_standin
