/*
 * Holds a named message with a list of arguments, where GetArgumentList hands out the stored list
 * itself, so callers fill the message by changing that list.
 */
#ifndef CEF_STANDIN_LIBCEF_COMMON_PROCESS_MESSAGE_IMPL_H_
#define CEF_STANDIN_LIBCEF_COMMON_PROCESS_MESSAGE_IMPL_H_
#pragma once

#include <string>

#include "include/cef_process_message.h"
#include "libcef/common/live_objects.h"
#include "libcef/common/values_impl.h"

namespace cef_standin {

class ProcessMessageImpl : public CefProcessMessage {
 public:
  explicit ProcessMessageImpl(const std::wstring& name) : name_(name), arguments_(ListValueImpl::Create()) {
    arguments_->set_owned(true);
  }

  bool IsValid() override { return true; }
  bool IsReadOnly() override { return false; }
  CefRefPtr<CefProcessMessage> Copy() override {
    CefRefPtr<ProcessMessageImpl> copy = new ProcessMessageImpl(name_);
    // The constructor has already made an empty list; it is dropped here for a deep copy, so the
    // two messages share no arguments. DeepCopy returns a list not marked as owned, hence the
    // second set_owned.
    copy->arguments_ = arguments_->DeepCopy();
    copy->arguments_->set_owned(true);
    return copy.get();
  }
  CefString GetName() override { return name_; }
  CefRefPtr<CefListValue> GetArgumentList() override { return arguments_.get(); }

 private:
  const std::wstring name_;
  CefRefPtr<ListValueImpl> arguments_;
  LiveObjectCounter<ObjectKind::kProcessMessage> counter_;

  IMPLEMENT_REFCOUNTING(ProcessMessageImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_COMMON_PROCESS_MESSAGE_IMPL_H_
