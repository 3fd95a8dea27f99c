// The sandbox library. An executable that links it exports
// IsSandboxedProcess and GetHandleVerifier, as with CEF's own sandbox
// library; they live in this object file, which cef_sandbox_info_create
// pulls into the link.
#include <windows.h>

#include <new>

#include "include/cef_sandbox_win.h"

namespace {

// What the opaque handle points to; the stand-in sandboxes nothing.
struct SandboxInfo {
  DWORD process_id;
};

}  // namespace

extern "C" {

void* cef_sandbox_info_create() {
  SandboxInfo* info = new (std::nothrow) SandboxInfo();
  if (info)
    info->process_id = GetCurrentProcessId();
  return info;
}

void cef_sandbox_info_destroy(void* sandbox_info) {
  delete static_cast<SandboxInfo*>(sandbox_info);
}

// False: processes of the stand-in run without a sandbox.
__declspec(dllexport) bool IsSandboxedProcess() {
  return false;
}

// No handle verifier in the stand-in.
__declspec(dllexport) void* GetHandleVerifier() {
  return nullptr;
}

}  // extern "C"
