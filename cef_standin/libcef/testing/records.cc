/*
 * Stores what the runtime was asked to do, from settings and command lines to schemes, cookie
 * managers and external launches, so that tests can inspect it. It also carries requests the other
 * way: a test can ask for a failing initialize, which the runtime picks up through
 * TakeInitializeFailure. One mutex guards all fields and the getters return copies. The mutex is
 * not recursive, so a method here must not call another while holding it.
 */
#include "libcef/testing/records.h"

#include <windows.h>

namespace cef_standin {

namespace {
// When set (to anything) in a process's environment, every CefInitialize of that process fails.
const wchar_t kFailInitializeVariable[] = L"CEF_STANDIN_FAIL_INITIALIZE";
}  // namespace

Records& Records::Get() {
  static Records* records = new Records();  // lives as long as the process
  return *records;
}

void Records::SetLastSettings(const cef_settings_t& settings) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Replaces the earlier record with a copy of its own, so it does not depend on the caller's
  // struct afterwards.
  last_settings_.reset(new CefSettings(settings));
}

bool Records::LastSettings(CefSettings* settings) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // False before the first SetLastSettings and again after Clear; the output is then left
  // unchanged.
  if (!last_settings_ || !settings)
    return false;
  *settings = *last_settings_;
  return true;
}

void Records::AddCommandLine(const test::CommandLineRecord& record) {
  std::lock_guard<std::mutex> lock(mutex_);
  command_lines_.push_back(record);
}

std::vector<test::CommandLineRecord> Records::CommandLines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return command_lines_;
}

void Records::AddScheme(const test::SchemeRecord& record) {
  std::lock_guard<std::mutex> lock(mutex_);
  schemes_.push_back(record);
}

std::vector<test::SchemeRecord> Records::Schemes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return schemes_;
}

void Records::AddSupportedSchemes(const std::vector<std::string>& schemes) {
  std::lock_guard<std::mutex> lock(mutex_);
  // One entry per call, not merged, so a test can tell two calls with one scheme each from one
  // call with two.
  supported_schemes_.push_back(schemes);
}

std::vector<std::vector<std::string> > Records::SupportedSchemes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return supported_schemes_;
}

void Records::AddCookieManager(const test::CookieManagerRecord& record) {
  std::lock_guard<std::mutex> lock(mutex_);
  cookie_managers_.push_back(record);
}

std::vector<test::CookieManagerRecord> Records::CookieManagers() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return cookie_managers_;
}

void Records::SetOSModalLoop(bool value) {
  std::lock_guard<std::mutex> lock(mutex_);
  os_modal_loop_ = value;
  // Every call is kept, even one that changes nothing: true, true, false leaves three entries here
  // and false as the current value.
  os_modal_loop_history_.push_back(value);
}

bool Records::OSModalLoop() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return os_modal_loop_;
}

std::vector<bool> Records::OSModalLoopHistory() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return os_modal_loop_history_;
}

void Records::SetWindowsAtShutdown(const std::vector<std::string>& class_names) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Tells a shutdown that found no windows from no shutdown at all, as the list is empty in both
  // cases.
  shutdown_recorded_ = true;
  windows_at_shutdown_ = class_names;
}

bool Records::WindowsAtShutdown(std::vector<std::string>* class_names) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Null is allowed for a caller that only wants to know whether a shutdown was recorded.
  if (class_names)
    *class_names = windows_at_shutdown_;
  return shutdown_recorded_;
}

void Records::RequestInitializeFailure() {
  std::lock_guard<std::mutex> lock(mutex_);
  fail_next_initialize_ = true;
}

bool Records::TakeInitializeFailure() {
  std::lock_guard<std::mutex> lock(mutex_);
  // The request is used up here, so it fails one initialize only.
  bool fail = fail_next_initialize_;
  fail_next_initialize_ = false;
  // A test that runs a whole program asks for the failure through its environment.
  if (GetEnvironmentVariableW(kFailInitializeVariable, nullptr, 0) > 0)
    fail = true;
  return fail;
}

void Records::AddExternalLaunch(const browser_test::ExternalLaunch& launch) {
  std::lock_guard<std::mutex> lock(mutex_);
  external_launches_.push_back(launch);
}

std::vector<browser_test::ExternalLaunch> Records::ExternalLaunches() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return external_launches_;
}

// Needed besides Clear, which leaves the external launches alone.
void Records::ClearExternalLaunches() {
  std::lock_guard<std::mutex> lock(mutex_);
  external_launches_.clear();
}

// Forgets the recorded calls and a pending initialize failure. The current modal loop value stays
// while its history is emptied, so OSModalLoop still reports the last value set.
void Records::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  last_settings_.reset();
  command_lines_.clear();
  schemes_.clear();
  supported_schemes_.clear();
  cookie_managers_.clear();
  os_modal_loop_history_.clear();
  fail_next_initialize_ = false;
  shutdown_recorded_ = false;
  windows_at_shutdown_.clear();
}

}  // namespace cef_standin
