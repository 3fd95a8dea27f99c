// The answer of a client that shows its own context menu: the chosen
// command runs as if picked from the runtime's menu; either answer counts
// once.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_MENUS_RUN_CONTEXT_MENU_CALLBACK_IMPL_H_
#define CEF_STANDIN_LIBCEF_BROWSER_MENUS_RUN_CONTEXT_MENU_CALLBACK_IMPL_H_
#pragma once

#include <mutex>

#include "include/cef_context_menu_handler.h"
#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/browser_objects.h"

namespace cef_standin {

class RunContextMenuCallbackImpl : public CefRunContextMenuCallback {
 public:
  RunContextMenuCallbackImpl(CefRefPtr<BrowserHostImpl> browser, CefRefPtr<CefContextMenuParams> params);

  // The runtime shows its own menu: later answers are ignored.
  void Disarm();

  void Continue(int command_id, EventFlags event_flags) override;
  void Cancel() override;

 private:
  // Takes the browser once; null when answered or disarmed already.
  CefRefPtr<BrowserHostImpl> Take();

  std::mutex mutex_;
  CefRefPtr<BrowserHostImpl> browser_;
  CefRefPtr<CefContextMenuParams> params_;
  BrowserObjectCounter<BrowserObjectKind::kCallback> counter_;

  IMPLEMENT_REFCOUNTING(RunContextMenuCallbackImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_MENUS_RUN_CONTEXT_MENU_CALLBACK_IMPL_H_
