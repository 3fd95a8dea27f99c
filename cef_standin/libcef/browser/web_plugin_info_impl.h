// The plug-in a page wants to load, as OnBeforePluginLoad sees it.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_WEB_PLUGIN_INFO_IMPL_H_
#define CEF_STANDIN_LIBCEF_BROWSER_WEB_PLUGIN_INFO_IMPL_H_
#pragma once

#include <string>

#include "include/cef_web_plugin.h"

namespace cef_standin {

// Gives a handler fixed facts about one plug-in: the name, path and description are copied at
// construction and returned unchanged by the getters.
class WebPluginInfoImpl : public CefWebPluginInfo {
 public:
  WebPluginInfoImpl(const std::wstring& name, const std::wstring& path, const std::wstring& description)
      : name_(name), path_(path), description_(description) {}

  CefString GetName() override { return name_; }
  CefString GetPath() override { return path_; }
  // The same for every plug-in, as the constructor takes no version.
  CefString GetVersion() override { return L"1.0"; }
  CefString GetDescription() override { return description_; }

 private:
  // Const after construction, so the getters can read them from different threads without a lock.
  const std::wstring name_;
  const std::wstring path_;
  const std::wstring description_;
  IMPLEMENT_REFCOUNTING(WebPluginInfoImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_WEB_PLUGIN_INFO_IMPL_H_
