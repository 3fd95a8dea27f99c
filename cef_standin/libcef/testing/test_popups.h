// Popups tests ask for as if a page had opened them: the opener's client is
// asked OnBeforePopup as for any popup, and a popup may be made to fail
// after the client allowed it (as when the page went meanwhile).
#ifndef CEF_STANDIN_LIBCEF_TESTING_TEST_POPUPS_H_
#define CEF_STANDIN_LIBCEF_TESTING_TEST_POPUPS_H_
#pragma once

#include "include/cef_base.h"
#include "libcef/browser/popup_opener.h"

namespace cef_standin {

class BrowserHostImpl;

class TestPopups {
 public:
  // Any thread. False when there is no opener or no IO thread.
  static bool Open(CefRefPtr<BrowserHostImpl> opener, const PopupAsk& request, bool fail_after_allowed);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_TESTING_TEST_POPUPS_H_
