// The registrar handed to CefApp::OnRegisterCustomSchemes. It accepts
// schemes only during that call; a name is accepted once.
#ifndef CEF_STANDIN_LIBCEF_PROCESS_SCHEME_REGISTRAR_IMPL_H_
#define CEF_STANDIN_LIBCEF_PROCESS_SCHEME_REGISTRAR_IMPL_H_
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "include/cef_scheme.h"
#include "libcef/common/live_objects.h"
#include "libcef/process/runtime_observer.h"

namespace cef_standin {

class SchemeRegistrarImpl : public CefSchemeRegistrar {
 public:
  explicit SchemeRegistrarImpl(const std::string& process_type) : process_type_(process_type) {}

  // After this, AddCustomScheme answers false.
  void Detach();
  std::vector<SchemeRegistration> schemes() const;

  bool AddCustomScheme(const CefString& scheme_name,
                       bool is_standard,
                       bool is_local,
                       bool is_display_isolated) override;

  // A scheme name: a letter, then letters, digits, '+', '-' or '.'.
  static bool IsValidSchemeName(const std::string& name);

 private:
  const std::string process_type_;
  mutable std::mutex mutex_;
  bool attached_ = true;
  std::vector<SchemeRegistration> schemes_;
  LiveObjectCounter<ObjectKind::kSchemeRegistrar> counter_;

  IMPLEMENT_REFCOUNTING(SchemeRegistrarImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_PROCESS_SCHEME_REGISTRAR_IMPL_H_
