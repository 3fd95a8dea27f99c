/*
 * Splits one browser into two library-side interfaces: CefBrowser covers navigation, frames and
 * process messages, while CefBrowserHost covers the window, input, dialogs and rendering.
 * GetHost() and GetBrowser() lead from one to the other. A browser starts from the static
 * functions of CefBrowserHost, which tie it to a CefClient. Answers that arrive later, such as
 * chosen files or navigation entries, come back through callback objects that the client
 * implements and passes in.
 */
#ifndef CEF_INCLUDE_CEF_BROWSER_H_
#define CEF_INCLUDE_CEF_BROWSER_H_
#pragma once

#include <vector>

#include "include/cef_base.h"
#include "include/cef_frame.h"
#include "include/cef_navigation_entry.h"
#include "include/cef_process_message.h"
#include "include/cef_request_context.h"

// Declared ahead because CefBrowser and CefBrowserHost refer to each other; CefClient is only
// named here, so its full definition is not needed.
class CefBrowserHost;
class CefClient;

// A browser window's page side. Methods may be called on any thread.
/*--cef(source=library)--*/
class CefBrowser : public virtual CefBase {
 public:
  virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
  virtual bool CanGoBack() = 0;
  virtual void GoBack() = 0;
  virtual bool CanGoForward() = 0;
  virtual void GoForward() = 0;
  virtual bool IsLoading() = 0;
  virtual void Reload() = 0;
  virtual void ReloadIgnoreCache() = 0;
  virtual void StopLoad() = 0;
  virtual int GetIdentifier() = 0;
  virtual bool IsSame(CefRefPtr<CefBrowser> that) = 0;
  virtual bool IsPopup() = 0;
  virtual bool HasDocument() = 0;
  virtual CefRefPtr<CefFrame> GetMainFrame() = 0;
  virtual CefRefPtr<CefFrame> GetFocusedFrame() = 0;
  // Gives null when no frame matches, for example after the frame has been removed, so test the
  // result before use.
  virtual CefRefPtr<CefFrame> GetFrame(int64 identifier) = 0;
  virtual CefRefPtr<CefFrame> GetFrame(const CefString& name) = 0;
  virtual size_t GetFrameCount() = 0;
  // Results go into the caller's vector. Frames can come and go while a page runs, so a count
  // taken earlier may not match its size.
  virtual void GetFrameIdentifiers(std::vector<int64>& identifiers) = 0;
  virtual void GetFrameNames(std::vector<CefString>& names) = 0;
  virtual bool SendProcessMessage(CefProcessId target_process, CefRefPtr<CefProcessMessage> message) = 0;
};

/*--cef(source=client)--*/
class CefRunFileDialogCallback : public virtual CefBase {
 public:
  // |file_paths| is empty when the user cancels, so check it before taking the first element.
  virtual void OnFileDialogDismissed(int selected_accept_filter, const std::vector<CefString>& file_paths) = 0;
};

/*--cef(source=client)--*/
class CefNavigationEntryVisitor : public virtual CefBase {
 public:
  // Called once per entry, with |index| counting from 0 up to |total| - 1. Return true to go on to
  // the next entry or false to stop.
  virtual bool Visit(CefRefPtr<CefNavigationEntry> entry, bool current, int index, int total) = 0;
};

// A browser window's host side. Methods marked UI must be called there.
/*--cef(source=library)--*/
class CefBrowserHost : public virtual CefBase {
 public:
  typedef cef_drag_operations_mask_t DragOperationsMask;
  typedef cef_file_dialog_mode_t FileDialogMode;
  typedef cef_mouse_button_type_t MouseButtonType;
  typedef cef_paint_element_type_t PaintElementType;

  // Creates a browser asynchronously (on the UI thread); the client's
  // OnAfterCreated() reports it. A null |request_context| gives the global one.
  static bool CreateBrowser(const CefWindowInfo& windowInfo,
                            CefRefPtr<CefClient> client,
                            const CefString& url,
                            const CefBrowserSettings& settings,
                            CefRefPtr<CefRequestContext> request_context);

  // Creates a browser at once; must be called on the UI thread.
  static CefRefPtr<CefBrowser> CreateBrowserSync(const CefWindowInfo& windowInfo,
                                                 CefRefPtr<CefClient> client,
                                                 const CefString& url,
                                                 const CefBrowserSettings& settings,
                                                 CefRefPtr<CefRequestContext> request_context);

  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  // Asks the page (before-unload) and then closes; |force_close| skips the page.
  virtual void CloseBrowser(bool force_close) = 0;
  virtual void SetFocus(bool focus) = 0;
  virtual void SetWindowVisibility(bool visible) = 0;
  virtual CefWindowHandle GetWindowHandle() = 0;
  // Meaningful for popups; a browser that is not a popup has no opener and gives null.
  virtual CefWindowHandle GetOpenerWindowHandle() = 0;
  virtual CefRefPtr<CefClient> GetClient() = 0;
  virtual CefRefPtr<CefRequestContext> GetRequestContext() = 0;
  virtual double GetZoomLevel() = 0;
  // The level is an exponent and not a percentage: 0 is the normal size and each step multiplies
  // by 1.2, so 1 shows 120% and 2 shows 144%.
  virtual void SetZoomLevel(double zoomLevel) = 0;
  // Returns before the user has chosen; the outcome reaches |callback|. |selected_accept_filter|
  // is a zero-based index into |accept_filters|.
  virtual void RunFileDialog(FileDialogMode mode,
                             const CefString& title,
                             const CefString& default_file_path,
                             const std::vector<CefString>& accept_filters,
                             int selected_accept_filter,
                             CefRefPtr<CefRunFileDialogCallback> callback) = 0;
  virtual void StartDownload(const CefString& url) = 0;
  virtual void Print() = 0;
  // Pass false for |findNext| on the first request of a search and true to step through its
  // further matches.
  virtual void Find(int identifier, const CefString& searchText, bool forward, bool matchCase, bool findNext) = 0;
  virtual void StopFinding(bool clearSelection) = 0;
  virtual void ShowDevTools(const CefWindowInfo& windowInfo,
                            CefRefPtr<CefClient> client,
                            const CefBrowserSettings& settings,
                            const CefPoint& inspect_element_at) = 0;
  virtual void CloseDevTools() = 0;
  virtual void GetNavigationEntries(CefRefPtr<CefNavigationEntryVisitor> visitor, bool current_only) = 0;
  virtual void SetMouseCursorChangeDisabled(bool disabled) = 0;
  virtual bool IsMouseCursorChangeDisabled() = 0;
  virtual void ReplaceMisspelling(const CefString& word) = 0;
  virtual void AddWordToDictionary(const CefString& word) = 0;
  virtual bool IsWindowRenderingDisabled() = 0;
  // From here to the end, the size, paint and input calls mainly serve windowless browsers, where
  // no system window reports such changes and the client has to pass them on.
  virtual void WasResized() = 0;
  virtual void WasHidden(bool hidden) = 0;
  virtual void NotifyScreenInfoChanged() = 0;
  virtual void Invalidate(PaintElementType type) = 0;
  virtual void SendKeyEvent(const CefKeyEvent& event) = 0;
  // One click takes two calls, first with |mouseUp| false and then true; |clickCount| is 2 for a
  // double click.
  virtual void SendMouseClickEvent(const CefMouseEvent& event, MouseButtonType type, bool mouseUp, int clickCount) = 0;
  virtual void SendMouseMoveEvent(const CefMouseEvent& event, bool mouseLeave) = 0;
  virtual void SendMouseWheelEvent(const CefMouseEvent& event, int deltaX, int deltaY) = 0;
  virtual void SendFocusEvent(bool setFocus) = 0;
  virtual void SendCaptureLostEvent() = 0;
  virtual void NotifyMoveOrResizeStarted() = 0;
  virtual int GetWindowlessFrameRate() = 0;
  virtual void SetWindowlessFrameRate(int frame_rate) = 0;
};

#endif  // CEF_INCLUDE_CEF_BROWSER_H_
