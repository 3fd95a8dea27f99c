// The page actions of the test interface as one-line text commands, so that
// another process can act as the page through WM_COPYDATA (see
// testing/README-browser.md for the list). UI thread.
#ifndef CEF_STANDIN_LIBCEF_TESTING_PAGE_COMMANDS_H_
#define CEF_STANDIN_LIBCEF_TESTING_PAGE_COMMANDS_H_
#pragma once

#include <string>
#include <vector>

#include "include/cef_base.h"

namespace cef_standin {

class BrowserHostImpl;

class PageCommands {
 public:
  // False for an unknown or malformed command (|reply| says why).
  static bool Run(CefRefPtr<BrowserHostImpl> browser, const std::string& command, std::string* reply);

 private:
  static bool Popup(CefRefPtr<BrowserHostImpl> browser, const std::vector<std::string>& words, std::string* reply);
  static bool Message(CefRefPtr<BrowserHostImpl> browser, const std::vector<std::string>& words, std::string* reply);
  static std::string State(CefRefPtr<BrowserHostImpl> browser);
  static std::vector<std::string> Words(const std::string& text);
  // The command's text after its first word, spaces kept.
  static std::string Rest(const std::string& command);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_TESTING_PAGE_COMMANDS_H_
