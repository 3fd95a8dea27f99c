/*
 * Declares how an application lists browser plug-ins and asks whether one of them is unstable. The
 * library implements the info object and the application implements the visitor and the callback.
 * Results arrive through Visit() and IsUnstable(), because the functions that start the work
 * return void.
 */
#ifndef CEF_INCLUDE_CEF_WEB_PLUGIN_H_
#define CEF_INCLUDE_CEF_WEB_PLUGIN_H_
#pragma once

#include "include/cef_base.h"

/*--cef(source=library)--*/
class CefWebPluginInfo : public virtual CefBase {
 public:
  virtual CefString GetName() = 0;
  virtual CefString GetPath() = 0;
  virtual CefString GetVersion() = 0;
  virtual CefString GetDescription() = 0;
};

/*--cef(source=client)--*/
class CefWebPluginInfoVisitor : public virtual CefBase {
 public:
  virtual bool Visit(CefRefPtr<CefWebPluginInfo> info, int count, int total) = 0;
};

/*--cef(source=client)--*/
class CefWebPluginUnstableCallback : public virtual CefBase {
 public:
  virtual void IsUnstable(const CefString& path, bool unstable) = 0;
};

// Visits the installed plug-ins (the stand-in runtime has none).
void CefVisitWebPluginInfo(CefRefPtr<CefWebPluginInfoVisitor> visitor);

void CefRefreshWebPlugins();

void CefIsWebPluginUnstable(const CefString& path, CefRefPtr<CefWebPluginUnstableCallback> callback);

#endif  // CEF_INCLUDE_CEF_WEB_PLUGIN_H_
