// Things a page does that the runtime reports to the client, for tests
// acting as the page: fullscreen, sub-frame navigations, tooltips, status
// and console messages, external drags, plug-in loads, quota requests, a
// renderer that dies. UI thread unless said otherwise.
#ifndef CEF_STANDIN_LIBCEF_TESTING_PAGE_EVENTS_H_
#define CEF_STANDIN_LIBCEF_TESTING_PAGE_EVENTS_H_
#pragma once

#include <string>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "include/cef_base.h"

namespace cef_standin {

class BrowserHostImpl;

class PageEvents {
 public:
  static void SetFullscreen(CefRefPtr<BrowserHostImpl> browser, bool fullscreen);
  static void NavigateSubFrame(CefRefPtr<BrowserHostImpl> browser, const std::wstring& name, const std::wstring& url);
  // The client's answer; false means the runtime shows the tooltip.
  static bool ShowTooltip(CefRefPtr<BrowserHostImpl> browser, const std::wstring& text);
  static void SetStatus(CefRefPtr<BrowserHostImpl> browser, const std::wstring& text);
  // False when the client let the runtime write the message itself.
  static bool LogConsoleMessage(CefRefPtr<BrowserHostImpl> browser,
                                const std::wstring& message,
                                const std::wstring& source,
                                int line);
  // True when the client cancelled the drag.
  static bool DragEnter(CefRefPtr<BrowserHostImpl> browser, const browser_test::ExternalDrag& drag);
  static cef_plugin_policy_t LoadPlugin(CefRefPtr<BrowserHostImpl> browser,
                                        const std::wstring& mime_type,
                                        const std::wstring& plugin_url);
  // Any thread: asks OnQuotaRequest on the IO thread; the answer is kept.
  static void RequestQuota(CefRefPtr<BrowserHostImpl> browser, const std::wstring& origin, int64 new_size);
  static void TerminateRenderer(CefRefPtr<BrowserHostImpl> browser, cef_termination_status_t status);

  static std::vector<std::string> ConsoleOutput();
  static std::vector<browser_test::QuotaAnswer> QuotaAnswers();
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_TESTING_PAGE_EVENTS_H_
