/*
 * The base constructor publishes the loop and the base destructor withdraws it, so a derived loop
 * needs no registration of its own.
 */
#include "src/browser/ui_message_loop.h"

#include "include/wrapper/cef_closure_task.h"

namespace {
UiMessageLoop* g_ui_message_loop = nullptr;
}  // namespace

UiMessageLoop* UiMessageLoop::Get() {
  return g_ui_message_loop;
}

UiMessageLoop::UiMessageLoop() {
  g_ui_message_loop = this;
}

UiMessageLoop::~UiMessageLoop() {
  g_ui_message_loop = nullptr;
}

void UiMessageLoop::PostCallback(const base::Closure& callback) {
  PostTask(CefCreateClosureTask(callback));
}
