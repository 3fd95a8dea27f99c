// What tests may watch and slow down in the life of browsers: an observer of the life-span
// callbacks, and a delay of every browser creation (environment variable
// CEF_STANDIN_BROWSER_CREATION_DELAY_MS, for tests of the program as a process).
#ifndef CEF_STANDIN_LIBCEF_TESTING_LIFE_SPAN_HOOKS_H_
#define CEF_STANDIN_LIBCEF_TESTING_LIFE_SPAN_HOOKS_H_
#pragma once

#include "cef_standin/browser_test_api.h"

namespace cef_standin {

void SetLifeSpanObserver(browser_test::LifeSpanObserver observer);
// UI thread, just before the client's callback of that name.
void NotifyLifeSpanObserver(const char* callback, int browser_id);
// Milliseconds between a creation request and the browser's creation; 0 unless a test asked.
int BrowserCreationDelayMs();
// The close order tests chose: true for every step deferred, false as the real runtime.
void SetCloseStepsDeferred(bool deferred);
bool CloseStepsDeferred();
// The next creation request fails after it was accepted (once).
void FailNextBrowserCreation();
// While armed, the popups of |opener_id| fail after they were accepted.
void FailPopupCreation(int opener_id, bool armed);
// Whether the creation just requested (a popup of |opener_id|, else 0) fails.
bool TakeBrowserCreationFailure(int opener_id);

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_TESTING_LIFE_SPAN_HOOKS_H_
