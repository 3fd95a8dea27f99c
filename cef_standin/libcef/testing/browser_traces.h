// What each browser sent to its renderer and the scripts the application ran
// in its page, kept for the test interface by browser id.
#ifndef CEF_STANDIN_LIBCEF_TESTING_BROWSER_TRACES_H_
#define CEF_STANDIN_LIBCEF_TESTING_BROWSER_TRACES_H_
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "include/cef_process_message.h"

namespace cef_standin {

class BrowserTraces {
 public:
  static BrowserTraces& Get();

  void AddMessage(int browser_id, CefRefPtr<CefProcessMessage> message);
  // Each message as its name and arguments joined by spaces (UTF-8).
  std::vector<std::string> Messages(int browser_id) const;

  void AddScript(int browser_id, const std::wstring& script);
  std::vector<std::wstring> Scripts(int browser_id) const;

 private:
  BrowserTraces() = default;

  mutable std::mutex mutex_;
  std::map<int, std::vector<std::string> > messages_;
  std::map<int, std::vector<std::wstring> > scripts_;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_TESTING_BROWSER_TRACES_H_
