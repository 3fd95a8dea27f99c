// Tests that need an engine of their own, not the test run's shared one: its
// start, its death, what other local processes can reach of it.
#ifndef CEF_STANDIN_TESTS_BROWSER_SUPPORT_OWN_ENGINE_H_
#define CEF_STANDIN_TESTS_BROWSER_SUPPORT_OWN_ENGINE_H_
#pragma once

#include <string>
#include <vector>

namespace browser_tests {

// This process's engine folders (%TEMP%\cef_standin_engine_<pid>_<n>); the launcher removes
// each once its engine has ended.
std::vector<std::wstring> EngineFolders();

// While it lives, the runtime starts an engine of its own named by |engine| (not the test
// run's shared one); the shared engine's file is kept and given back.
class OwnEngine {
 public:
  explicit OwnEngine(const wchar_t* engine);
  ~OwnEngine();

  // The shared engine's DevToolsActivePort file set aside; empty when the run has none.
  const std::wstring& shared_engine_file() const { return shared_; }

 private:
  std::wstring shared_;

  OwnEngine(const OwnEngine&) = delete;
  OwnEngine& operator=(const OwnEngine&) = delete;
};

}  // namespace browser_tests

#endif  // CEF_STANDIN_TESTS_BROWSER_SUPPORT_OWN_ENGINE_H_
