// A browser as the test interface describes it.
#ifndef CEF_STANDIN_LIBCEF_TESTING_BROWSER_INFO_H_
#define CEF_STANDIN_LIBCEF_TESTING_BROWSER_INFO_H_
#pragma once

#include "cef_standin/browser_test_api.h"
#include "libcef/browser/browser_host_impl.h"

namespace cef_standin {

browser_test::BrowserInfo BrowserInfoOf(CefRefPtr<BrowserHostImpl> browser);

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_TESTING_BROWSER_INFO_H_
