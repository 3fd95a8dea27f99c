/*
 * Carries a client's menu answer to ContextMenuRunner on the UI thread. Continue(), Cancel() and
 * Disarm() all go through Take(), which empties browser_ under the lock, so the first of them wins
 * and later calls find null and do nothing.
 */
#include "libcef/browser/menus/run_context_menu_callback_impl.h"

#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/menus/context_menu_runner.h"

namespace cef_standin {

RunContextMenuCallbackImpl::RunContextMenuCallbackImpl(CefRefPtr<BrowserHostImpl> browser,
                                                       CefRefPtr<CefContextMenuParams> params)
    : browser_(browser), params_(params) {}

CefRefPtr<BrowserHostImpl> RunContextMenuCallbackImpl::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  CefRefPtr<BrowserHostImpl> browser;
  browser.swap(browser_);
  return browser;
}

void RunContextMenuCallbackImpl::Disarm() {
  Take();
}

void RunContextMenuCallbackImpl::Continue(int command_id, EventFlags event_flags) {
  CefRefPtr<BrowserHostImpl> browser = Take();
  if (!browser)
    return;
  CefRefPtr<CefContextMenuParams> params = params_;
  browser->RunOnUi([browser, params, command_id, event_flags] {
    // The command runs before the menu is reported as dismissed; both happen in one task, in this
    // order.
    ContextMenuRunner::ExecuteCommand(browser, params, command_id, event_flags);
    ContextMenuRunner::Dismissed(browser);
  });
}

void RunContextMenuCallbackImpl::Cancel() {
  CefRefPtr<BrowserHostImpl> browser = Take();
  if (browser)
    browser->RunOnUi([browser] { ContextMenuRunner::Dismissed(browser); });
}

}  // namespace cef_standin
