// What the runtime was given and did, kept for the test interface.
#ifndef CEF_STANDIN_LIBCEF_TESTING_RECORDS_H_
#define CEF_STANDIN_LIBCEF_TESTING_RECORDS_H_
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "cef_standin/test_api.h"
#include "include/internal/cef_types_wrappers.h"

namespace cef_standin {

// Stores what TestObserver reports from the runtime's callbacks until the exported test functions
// ask for it, all in the one instance that Get() returns. The list getters return vectors by
// value, so a caller's list does not change with later reports. RequestInitializeFailure() goes
// the other way: a test sets it, and the runtime takes it through the observer's
// ShouldFailInitialize().
class Records {
 public:
  static Records& Get();

  void SetLastSettings(const cef_settings_t& settings);
  bool LastSettings(CefSettings* settings) const;

  void AddCommandLine(const test::CommandLineRecord& record);
  std::vector<test::CommandLineRecord> CommandLines() const;

  void AddScheme(const test::SchemeRecord& record);
  std::vector<test::SchemeRecord> Schemes() const;

  void AddSupportedSchemes(const std::vector<std::string>& schemes);
  std::vector<std::vector<std::string> > SupportedSchemes() const;

  void AddCookieManager(const test::CookieManagerRecord& record);
  std::vector<test::CookieManagerRecord> CookieManagers() const;

  void SetOSModalLoop(bool value);
  bool OSModalLoop() const;
  std::vector<bool> OSModalLoopHistory() const;

  void SetWindowsAtShutdown(const std::vector<std::string>& class_names);
  bool WindowsAtShutdown(std::vector<std::string>* class_names) const;

  void AddExternalLaunch(const browser_test::ExternalLaunch& launch);
  std::vector<browser_test::ExternalLaunch> ExternalLaunches() const;
  void ClearExternalLaunches();

  void RequestInitializeFailure();
  // True once after RequestInitializeFailure().
  bool TakeInitializeFailure();

  void Clear();

 private:
  Records() = default;

  // Mutable so that the const getters can lock it.
  mutable std::mutex mutex_;
  // Null until settings are first stored, a state a plain CefSettings could not express.
  std::unique_ptr<CefSettings> last_settings_;
  std::vector<test::CommandLineRecord> command_lines_;
  std::vector<test::SchemeRecord> schemes_;
  // One inner list per report, so separate calls stay apart.
  std::vector<std::vector<std::string> > supported_schemes_;
  std::vector<test::CookieManagerRecord> cookie_managers_;
  bool os_modal_loop_ = false;
  // The flag above holds one value, so a switch to true and back would leave no trace in it.
  std::vector<bool> os_modal_loop_history_;
  bool fail_next_initialize_ = false;
  // An empty list below cannot by itself tell a shutdown that found no windows from no shutdown at
  // all.
  bool shutdown_recorded_ = false;
  std::vector<std::string> windows_at_shutdown_;
  std::vector<browser_test::ExternalLaunch> external_launches_;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_TESTING_RECORDS_H_
