// A client of the test's own: records every callback it gets (with the
// thread it came on) and answers as the test sets it up.
#ifndef CEF_STANDIN_TESTS_BROWSER_SUPPORT_BROWSER_RECORDING_CLIENT_H_
#define CEF_STANDIN_TESTS_BROWSER_SUPPORT_BROWSER_RECORDING_CLIENT_H_
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "include/cef_client.h"
#include "include/wrapper/cef_message_router.h"

namespace browser_tests {

// One recorded callback, kept as plain values. It holds no CefRefPtr, so a list of events keeps no
// browser or frame alive after it has closed.
struct Event {
  std::string name;    // "OnLoadEnd"
  std::string detail;  // its arguments as text: "200", "http://...", "true"
  // Same type as a Windows DWORD, so a test can compare it directly with GetCurrentThreadId() to
  // check which thread a callback came on.
  unsigned long thread_id = 0;
  // The number rather than the browser itself. It tells events apart when one client serves
  // several browsers, such as an opener and its popup.
  int browser_id = 0;
};

// One object acts as the client and as its own handlers. Tests set the answer fields, let the
// runtime call in, then read back what was recorded through Events(), Names(), Count() and the
// public result fields.
class RecordingClient : public CefClient,
                        public CefContextMenuHandler,
                        public CefDisplayHandler,
                        public CefDownloadHandler,
                        public CefDragHandler,
                        public CefGeolocationHandler,
                        public CefJSDialogHandler,
                        public CefKeyboardHandler,
                        public CefLifeSpanHandler,
                        public CefLoadHandler,
                        public CefRequestHandler {
 public:
  // The window info and the client come by non-const reference, so a test can redirect the popup
  // to another parent or give it a client of its own. CEF reads a true result as "block this
  // popup".
  typedef std::function<bool(CefWindowInfo&, CefRefPtr<CefClient>&, const CefPopupFeatures&)> PopupAnswer;

  RecordingClient();
  ~RecordingClient() override;

  // The fixture reads this after CefShutdown and expects 0, so a test has to drop its own
  // references to the client before TearDown runs.
  static int LiveInstances();

  // What OnBeforePopup was asked, each time.
  struct PopupAsked {
    // Owned copies of the arguments, so that a test can look at them after OnBeforePopup has
    // returned.
    std::string url;
    std::string frame_name;
    cef_window_open_disposition_t disposition = WOD_UNKNOWN;
    bool user_gesture = false;
    CefPopupFeatures features;
  };
  // Returned by value: popups asked for later don't change a list the test already has.
  std::vector<PopupAsked> PopupsAsked();

  // Answers. Defaults: CEF's defaults.
  bool cancel_navigation = false;
  // The answers are plain public fields while |mutex_| is private, so a test can't take the lock
  // to change one. Set them before the action that leads to the callback, above all for callbacks
  // that CEF makes on its IO thread, such as GetAuthCredentials.
  std::string cancel_navigation_to;  // also cancels navigations whose URL contains it
  // False lets CEF go on with its normal closing of the window; true tells it that the client
  // takes over the close, and the browser stays until the client finishes it.
  bool do_close_answer = false;
  bool process_message_answer = false;
  PopupAnswer on_popup;  // fills in the popup; its result is OnBeforePopup's
  // Runs inside the named callback (once per call), for re-entrancy tests.
  std::function<void(CefRefPtr<CefBrowser>)> inside_after_created;
  std::function<void(CefRefPtr<CefBrowser>)> inside_load_end;
  // True marks the key as handled before the page sees it, so the page gets no key event for it.
  bool consume_pre_key = false;  // OnPreKeyEvent's answer
  // OnBeforeContextMenu: called with the model; RunContextMenu: when set,
  // answers true and gets the callback.
  std::function<void(CefRefPtr<CefMenuModel>)> edit_menu;
  std::function<void(CefRefPtr<CefRunContextMenuCallback>)> run_menu;
  // True tells CEF that the client carried out the chosen command; false leaves it to the default
  // action of that command.
  bool handle_menu_command = false;
  // OnBeforeDownload: when set, continues with this path and dialog flag.
  bool continue_download = false;
  // Used together with |continue_download|. CEF writes a download to disk once the callback's
  // Continue is run, so a client that doesn't run it gets no finished file.
  std::wstring download_path;
  bool download_dialog = false;
  // True refuses the drag when it enters the browser; false lets the page handle it as usual.
  bool cancel_drag = false;
  struct DragSeen {
    std::string link_url, link_title, text;
    bool read_only = false;
    int mask = 0;
  };
  DragSeen last_drag;  // what the last OnDragEnter was given
  // When set, process messages go on to it (after being recorded) and it answers.
  CefRefPtr<CefMessageRouterBrowserSide> router;
  bool allow_protocol = false;
  // GetAuthCredentials: answers with these when |user| is not empty.
  std::wstring auth_user;
  std::wstring auth_password;
  // Geolocation and quota: answer at once with this (when set), else keep
  // the callback in |pending_location|.
  int location_answer = -1;  // -1 keep, 0 deny, 1 allow
  // With |location_answer| at -1 the test can answer later by calling Continue on this. The
  // reference keeps the callback alive until it is cleared, replaced or the client goes.
  CefRefPtr<CefGeolocationCallback> pending_location;
  bool allow_quota = false;
  bool handle_console = false;
  // JS dialogs and the before-unload question: when |handle_dialogs|, answered at once with
  // |dialog_answer| and |prompt_answer|; else left to the runtime's own dialog.
  bool handle_dialogs = false;
  bool dialog_answer = true;
  // Matters for prompt() only: alert() and confirm() have no text to return to the page.
  std::wstring prompt_answer;
  std::vector<CefDraggableRegion> regions;
  std::vector<CefKeyEvent> keys;
  std::vector<int> download_percent;  // each OnDownloadUpdated
  bool download_complete = false;
  bool download_canceled = false;
  std::wstring download_full_path;

  // A snapshot by value; take it again after waiting, since later events don't show up in an
  // earlier copy.
  std::vector<Event> Events();
  // Names only, in order, of the events named in |filter| (all when empty).
  std::vector<std::string> Names(const std::vector<std::string>& filter = {});
  int Count(const std::string& name);
  // A popup uses its opener's client unless |on_popup| gives another, so after a popup is created
  // this is the popup. Keep the opener in a variable of the test if it is still needed.
  CefRefPtr<CefBrowser> browser();  // the last one created
  bool closed();                    // OnBeforeClose came for the last one

  // Each getter hands out this same object. The handler references share its single count, so the
  // client lives as long as the runtime holds it through any of these interfaces.
  CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return this; }
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefDownloadHandler> GetDownloadHandler() override { return this; }
  CefRefPtr<CefDragHandler> GetDragHandler() override { return this; }
  CefRefPtr<CefGeolocationHandler> GetGeolocationHandler() override { return this; }
  CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() override { return this; }
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override;

  // The model can still be changed here, before the menu shows. Clearing it makes CEF show no
  // menu.
  void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser,
                           CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefContextMenuParams> params,
                           CefRefPtr<CefMenuModel> model) override;
  // After answering true the client owns the menu: the callback has to get Continue with a command
  // or Cancel, or the menu stays open as far as CEF is concerned.
  bool RunContextMenu(CefRefPtr<CefBrowser> browser,
                      CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefContextMenuParams> params,
                      CefRefPtr<CefMenuModel> model,
                      CefRefPtr<CefRunContextMenuCallback> callback) override;
  bool OnContextMenuCommand(CefRefPtr<CefBrowser> browser,
                            CefRefPtr<CefFrame> frame,
                            CefRefPtr<CefContextMenuParams> params,
                            int command_id,
                            EventFlags event_flags) override;
  void OnContextMenuDismissed(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) override;

  void OnFullscreenModeChange(CefRefPtr<CefBrowser> browser, bool fullscreen) override;
  bool OnTooltip(CefRefPtr<CefBrowser> browser, CefString& text) override;
  void OnStatusMessage(CefRefPtr<CefBrowser> browser, const CefString& value) override;
  bool OnConsoleMessage(CefRefPtr<CefBrowser> browser,
                        const CefString& message,
                        const CefString& source,
                        int line) override;

  void OnBeforeDownload(CefRefPtr<CefBrowser> browser,
                        CefRefPtr<CefDownloadItem> download_item,
                        const CefString& suggested_name,
                        CefRefPtr<CefBeforeDownloadCallback> callback) override;
  void OnDownloadUpdated(CefRefPtr<CefBrowser> browser,
                         CefRefPtr<CefDownloadItem> download_item,
                         CefRefPtr<CefDownloadItemCallback> callback) override;

  bool OnDragEnter(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefDragData> dragData,
                   CefDragHandler::DragOperationsMask mask) override;
  // The parameter has the same name as the member |regions| and hides it, so a definition that
  // keeps the name has to write this->regions to reach the member.
  void OnDraggableRegionsChanged(CefRefPtr<CefBrowser> browser,
                                 const std::vector<CefDraggableRegion>& regions) override;

  bool OnRequestGeolocationPermission(CefRefPtr<CefBrowser> browser,
                                      const CefString& requesting_url,
                                      int request_id,
                                      CefRefPtr<CefGeolocationCallback> callback) override;
  void OnCancelGeolocationPermission(CefRefPtr<CefBrowser> browser, int request_id) override;

  // CEF tells three outcomes apart: true means the callback answers the dialog, false with
  // |suppress_message| unset shows the runtime's own dialog, and false with it set shows none.
  bool OnJSDialog(CefRefPtr<CefBrowser> browser,
                  const CefString& origin_url,
                  const CefString& accept_lang,
                  JSDialogType dialog_type,
                  const CefString& message_text,
                  const CefString& default_prompt_text,
                  CefRefPtr<CefJSDialogCallback> callback,
                  bool& suppress_message) override;
  // Here a positive answer to the callback means "leave the page" and a negative one means "stay",
  // which also stops a close that led to the question.
  bool OnBeforeUnloadDialog(CefRefPtr<CefBrowser> browser,
                            const CefString& message_text,
                            bool is_reload,
                            CefRefPtr<CefJSDialogCallback> callback) override;
  void OnResetDialogState(CefRefPtr<CefBrowser> browser) override;
  void OnDialogClosed(CefRefPtr<CefBrowser> browser) override;

  bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser,
                     const CefKeyEvent& event,
                     CefEventHandle os_event,
                     bool* is_keyboard_shortcut) override;
  bool OnKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event, CefEventHandle os_event) override;

  // Returns nothing; the answer goes out through |allow_os_execution|, which decides whether the
  // system's handler for the URL's scheme may start.
  void OnProtocolExecution(CefRefPtr<CefBrowser> browser, const CefString& url, bool& allow_os_execution) override;
  // Comes on CEF's IO thread. True means that the callback supplies the credentials; false gives
  // up on the request.
  bool GetAuthCredentials(CefRefPtr<CefBrowser> browser,
                          CefRefPtr<CefFrame> frame,
                          bool isProxy,
                          const CefString& host,
                          int port,
                          const CefString& realm,
                          const CefString& scheme,
                          CefRefPtr<CefAuthCallback> callback) override;
  bool OnQuotaRequest(CefRefPtr<CefBrowser> browser,
                      const CefString& origin_url,
                      int64 new_size,
                      CefRefPtr<CefRequestCallback> callback) override;
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser, TerminationStatus status) override;

  void OnAddressChange(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, const CefString& url) override;
  void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override;

  // CEF acts on the changed |windowInfo|, |client| and |settings| only if the result is false,
  // since true cancels the popup.
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser,
                     CefRefPtr<CefFrame> frame,
                     const CefString& target_url,
                     const CefString& target_frame_name,
                     CefLifeSpanHandler::WindowOpenDisposition target_disposition,
                     bool user_gesture,
                     const CefPopupFeatures& popupFeatures,
                     CefWindowInfo& windowInfo,
                     CefRefPtr<CefClient>& client,
                     CefBrowserSettings& settings,
                     bool* no_javascript_access) override;
  // The first callback that brings the new browser. CreateBrowser returns just a bool, so the
  // fixture polls browser() to learn that this has happened.
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  bool DoClose(CefRefPtr<CefBrowser> browser) override;
  // The last callback for a browser. CEF wants references to it released from here on, because the
  // object can't be used any more and would hold up shutdown.
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack, bool canGoForward) override;
  void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) override;
  // Comes per frame, so a page with one iframe can give two of these. Waiting for a count has to
  // allow for subframes.
  void OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int httpStatusCode) override;
  void OnLoadError(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefFrame> frame,
                   ErrorCode errorCode,
                   const CefString& errorText,
                   const CefString& failedUrl) override;

  // True cancels the navigation, which CEF then reports through OnLoadError as ERR_ABORTED. A
  // redirect asks again, with |is_redirect| set.
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                      CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request,
                      bool is_redirect) override;

 private:
  std::vector<PopupAsked> popups_asked_;  // guarded by |mutex_|
  void Record(const std::string& name, const std::string& detail, CefRefPtr<CefBrowser> browser);

  // Callbacks can come on different threads while the test reads from its own.
  std::mutex mutex_;
  std::vector<Event> events_;
  CefRefPtr<CefBrowser> browser_;
  bool closed_ = false;

  // Deletes the object when its last reference goes, so a client has to be made with new and held
  // in a CefRefPtr, not put on the stack.
  IMPLEMENT_REFCOUNTING(RecordingClient);
};

}  // namespace browser_tests

#endif  // CEF_STANDIN_TESTS_BROWSER_SUPPORT_BROWSER_RECORDING_CLIENT_H_
