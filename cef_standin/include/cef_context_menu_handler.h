/*
 * Lets a client change, replace or react to the context menu of a page. The handler first gets the
 * menu as a model it can edit, then the chance to display that model itself, then the command that
 * was picked, and at last the news that the menu is gone. CefContextMenuParams describes the spot
 * that was clicked and goes to the first three of these calls. A client that draws its own menu
 * reports the outcome through CefRunContextMenuCallback.
 */
#ifndef CEF_INCLUDE_CEF_CONTEXT_MENU_HANDLER_H_
#define CEF_INCLUDE_CEF_CONTEXT_MENU_HANDLER_H_
#pragma once

#include <vector>

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_menu_model.h"

// Declared early because the handler's signatures name this class before its definition further
// down.
class CefContextMenuParams;

/*--cef(source=library)--*/
class CefRunContextMenuCallback : public virtual CefBase {
 public:
  typedef cef_event_flags_t EventFlags;

  // Ends a custom menu with a choice: the command id should be one from the model given to
  // RunContextMenu(), and the flags tell which keys or buttons were down.
  virtual void Continue(int command_id, EventFlags event_flags) = 0;
  // Ends a custom menu without a choice, as when the user clicks elsewhere.
  virtual void Cancel() = 0;
};

// Called on the UI thread.
/*--cef(source=client)--*/
class CefContextMenuHandler : public virtual CefBase {
 public:
  typedef cef_event_flags_t EventFlags;

  // Change |model| to change the menu; clear it to show none.
  virtual void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser,
                                   CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefContextMenuParams> params,
                                   CefRefPtr<CefMenuModel> model) {}

  // Return true and call |callback| to show a menu of your own.
  virtual bool RunContextMenu(CefRefPtr<CefBrowser> browser,
                              CefRefPtr<CefFrame> frame,
                              CefRefPtr<CefContextMenuParams> params,
                              CefRefPtr<CefMenuModel> model,
                              CefRefPtr<CefRunContextMenuCallback> callback) {
    // False leaves the display of the model to CEF, and the callback is then not needed.
    return false;
  }

  // Return true when the command was handled; false runs CEF's default action.
  virtual bool OnContextMenuCommand(CefRefPtr<CefBrowser> browser,
                                    CefRefPtr<CefFrame> frame,
                                    CefRefPtr<CefContextMenuParams> params,
                                    int command_id,
                                    EventFlags event_flags) {
    return false;
  }

  // Gets neither params nor model, so anything still needed at this point has to be kept from an
  // earlier call.
  virtual void OnContextMenuDismissed(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) {}
};

// What the context menu was opened on.
/*--cef(source=library)--*/
class CefContextMenuParams : public virtual CefBase {
 public:
  typedef cef_context_menu_type_flags_t TypeFlags;
  typedef cef_context_menu_media_type_t MediaType;
  typedef cef_context_menu_media_state_flags_t MediaStateFlags;
  typedef cef_context_menu_edit_state_flags_t EditStateFlags;

  virtual int GetXCoord() = 0;
  virtual int GetYCoord() = 0;
  // The result is a set of bits, since one click can hit several things at once, such as an image
  // inside a link; test it with a mask, not with equality.
  virtual TypeFlags GetTypeFlags() = 0;
  virtual CefString GetLinkUrl() = 0;
  virtual CefString GetUnfilteredLinkUrl() = 0;
  virtual CefString GetSourceUrl() = 0;
  virtual bool HasImageContents() = 0;
  virtual CefString GetPageUrl() = 0;
  virtual CefString GetFrameUrl() = 0;
  virtual CefString GetFrameCharset() = 0;
  virtual MediaType GetMediaType() = 0;
  virtual MediaStateFlags GetMediaStateFlags() = 0;
  virtual CefString GetSelectionText() = 0;
  virtual CefString GetMisspelledWord() = 0;
  // The words come back through the reference, and the return value tells whether there are any.
  virtual bool GetDictionarySuggestions(std::vector<CefString>& suggestions) = 0;
  virtual bool IsEditable() = 0;
  virtual bool IsSpellCheckEnabled() = 0;
  virtual EditStateFlags GetEditStateFlags() = 0;
};

#endif  // CEF_INCLUDE_CEF_CONTEXT_MENU_HANDLER_H_
