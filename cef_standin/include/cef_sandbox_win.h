#ifndef CEF_INCLUDE_CEF_SANDBOX_WIN_H_
#define CEF_INCLUDE_CEF_SANDBOX_WIN_H_
#pragma once

#include "include/cef_base.h"

#ifdef __cplusplus
extern "C" {
#endif

// Sandbox information handed to CefExecuteProcess() and CefInitialize();
// destroy it as the process's last act. Comes with the cef_sandbox library,
// which also makes the executable export IsSandboxedProcess and
// GetHandleVerifier.
void* cef_sandbox_info_create();
void cef_sandbox_info_destroy(void* sandbox_info);

#ifdef __cplusplus
}

// Holds sandbox information for its scope.
class CefScopedSandboxInfo {
 public:
  CefScopedSandboxInfo() { sandbox_info_ = cef_sandbox_info_create(); }
  ~CefScopedSandboxInfo() { cef_sandbox_info_destroy(sandbox_info_); }

  void* sandbox_info() const { return sandbox_info_; }

 private:
  void* sandbox_info_;

  DISALLOW_COPY_AND_ASSIGN(CefScopedSandboxInfo);
};
#endif  // __cplusplus

#endif  // CEF_INCLUDE_CEF_SANDBOX_WIN_H_
