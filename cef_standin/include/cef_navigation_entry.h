/*
 * Read-only view of one entry in a browser's navigation history. Its addresses, title, transition,
 * completion time and HTTP status come through getters alone, so a holder can inspect an entry but
 * not alter it.
 */
#ifndef CEF_INCLUDE_CEF_NAVIGATION_ENTRY_H_
#define CEF_INCLUDE_CEF_NAVIGATION_ENTRY_H_
#pragma once

#include "include/cef_base.h"

/*--cef(source=library)--*/
class CefNavigationEntry : public virtual CefBase {
 public:
  typedef cef_transition_type_t TransitionType;

  virtual bool IsValid() = 0;
  virtual CefString GetURL() = 0;
  virtual CefString GetDisplayURL() = 0;
  virtual CefString GetOriginalURL() = 0;
  virtual CefString GetTitle() = 0;
  virtual TransitionType GetTransitionType() = 0;
  virtual bool HasPostData() = 0;
  virtual CefTime GetCompletionTime() = 0;
  virtual int GetHttpStatusCode() = 0;
};

#endif  // CEF_INCLUDE_CEF_NAVIGATION_ENTRY_H_
