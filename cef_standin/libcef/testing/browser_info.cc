/*
 * Converts a browser's state into the plain record that tests read. CurrentState is called once,
 * so the fields come from a single copy, and the wide strings are turned into UTF-8.
 */
#include "libcef/testing/browser_info.h"

#include "libcef/common/utf_conversion.h"

namespace cef_standin {

browser_test::BrowserInfo BrowserInfoOf(CefRefPtr<BrowserHostImpl> browser) {
  const BrowserHostImpl::State state = browser->CurrentState();
  browser_test::BrowserInfo info;
  info.id = state.id;
  info.window = state.window;
  info.url = ToUtf8(state.url);
  info.title = ToUtf8(state.title);
  info.text = ToUtf8(state.text);
  info.is_popup = state.is_popup;
  info.opener_id = state.opener_id;
  info.is_loading = state.is_loading;
  info.loads_finished = state.loads_finished;
  info.closing = state.closing;
  info.page_gone = state.page_gone;
  return info;
}

}  // namespace cef_standin
