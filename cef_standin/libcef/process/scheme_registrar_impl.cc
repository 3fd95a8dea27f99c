/*
 * Collects the custom schemes an application registers for one process type. AddCustomScheme
 * lower-cases and checks the name, then stores it under the mutex while the registrar is still
 * attached. Detach ends that phase for good, and schemes() hands out a copy, so the caller's list
 * does not change afterwards.
 */
#include "libcef/process/scheme_registrar_impl.h"

#include "include/base/cef_logging.h"
#include "libcef/common/string_util.h"

namespace cef_standin {

namespace {

bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool SchemeRegistrarImpl::IsValidSchemeName(const std::string& name) {
  if (name.empty() || !IsAsciiAlpha(name[0]))
    return false;
  for (char c : name) {
    if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.')
      return false;
  }
  return true;
}

void SchemeRegistrarImpl::Detach() {
  std::lock_guard<std::mutex> lock(mutex_);
  attached_ = false;
}

std::vector<SchemeRegistration> SchemeRegistrarImpl::schemes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return schemes_;
}

bool SchemeRegistrarImpl::AddCustomScheme(const CefString& scheme_name,
                                          bool is_standard,
                                          bool is_local,
                                          bool is_display_isolated) {
  std::string name = AsciiLower(scheme_name.ToString());
  if (!IsValidSchemeName(name)) {
    LOG(ERROR) << "AddCustomScheme: invalid scheme name \"" << name << "\"";
    return false;
  }
  const SchemeRegistration record{process_type_, name, is_standard, is_local, is_display_isolated};
  {
    // The attached check, the duplicate search and the insertion share one lock, so neither Detach
    // nor a second registration can slip in between.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!attached_) {
      LOG(ERROR) << "AddCustomScheme called outside OnRegisterCustomSchemes";
      return false;
    }
    for (const SchemeRegistration& existing : schemes_) {
      if (existing.name == name)
        return false;
    }
    schemes_.push_back(record);
  }
  // Called after the lock is released: an observer that calls schemes() from here would otherwise
  // block on the non-recursive mutex.
  if (RuntimeObserver* observer = RuntimeObserver::Get())
    observer->OnSchemeRegistered(record);
  return true;
}

}  // namespace cef_standin
