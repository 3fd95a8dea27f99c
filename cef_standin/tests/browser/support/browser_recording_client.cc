/*
 * Answers browser callbacks from settings the test makes beforehand and logs each one as an event
 * with a name, a detail string and the calling thread. A callback first goes through Record, then
 * runs a hook or answers with the configured value, so whatever a hook triggers is logged after
 * its cause. The event list, the current browser and the closed state sit behind one mutex that is
 * not recursive: no method may call Record or a hook while holding it.
 */
#include "browser_recording_client.h"

#include <windows.h>

#include <algorithm>

namespace browser_tests {

namespace {

// Shared by all clients and atomic, because a reference-counted client is destroyed on whichever
// thread drops the last reference.
std::atomic<int> g_live_clients{0};

std::string Flag(bool value) {
  return value ? "true" : "false";
}

}  // namespace

RecordingClient::RecordingClient() {
  ++g_live_clients;
}

RecordingClient::~RecordingClient() {
  --g_live_clients;
}

// Constructions minus destructions so far. A count that stays above what a test expects means
// something still holds a reference to a client.
int RecordingClient::LiveInstances() {
  return g_live_clients.load();
}

// The event is filled in before the lock is taken, so the browser is never called with the mutex
// held. A null browser is logged as id 0. The thread id is that of the caller, which lets a test
// check where a callback ran.
void RecordingClient::Record(const std::string& name, const std::string& detail, CefRefPtr<CefBrowser> browser) {
  Event event;
  event.name = name;
  event.detail = detail;
  event.thread_id = GetCurrentThreadId();
  event.browser_id = browser ? browser->GetIdentifier() : 0;
  std::lock_guard<std::mutex> lock(mutex_);
  events_.push_back(event);
}

// Hands out a copy, so a test can walk the list while callbacks go on adding to it.
std::vector<Event> RecordingClient::Events() {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

// Keeps order and repeats: events A, B, A with the filter {A} give A, A. An empty filter lets
// every name through. It works on the copy from Events, so later events are not seen.
std::vector<std::string> RecordingClient::Names(const std::vector<std::string>& filter) {
  std::vector<std::string> names;
  for (const Event& event : Events()) {
    if (filter.empty() || std::find(filter.begin(), filter.end(), event.name) != filter.end())
      names.push_back(event.name);
  }
  return names;
}

int RecordingClient::Count(const std::string& name) {
  int count = 0;
  for (const Event& event : Events())
    count += event.name == name ? 1 : 0;
  return count;
}

// Null before OnAfterCreated and again once OnBeforeClose has cleared it. The returned reference
// keeps the browser object alive for the caller even if it is cleared meanwhile.
CefRefPtr<CefBrowser> RecordingClient::browser() {
  std::lock_guard<std::mutex> lock(mutex_);
  return browser_;
}

bool RecordingClient::closed() {
  std::lock_guard<std::mutex> lock(mutex_);
  return closed_;
}

// The detail is the message name followed by its arguments, each after a space: name "ask" with
// "1" and "x" becomes "ask 1 x". A router, when set, gives the answer, and process_message_answer
// is then ignored.
bool RecordingClient::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                               CefProcessId source_process,
                                               CefRefPtr<CefProcessMessage> message) {
  std::string detail = message->GetName().ToString();
  CefRefPtr<CefListValue> arguments = message->GetArgumentList();
  for (size_t i = 0; i < arguments->GetSize(); ++i)
    detail += " " + arguments->GetString(i).ToString();
  Record("OnProcessMessageReceived", detail, browser);
  if (router)
    return router->OnProcessMessageReceived(browser, source_process, message);
  return process_message_answer;
}

void RecordingClient::OnBeforeContextMenu(CefRefPtr<CefBrowser> browser,
                                          CefRefPtr<CefFrame> frame,
                                          CefRefPtr<CefContextMenuParams> params,
                                          CefRefPtr<CefMenuModel> model) {
  // Ids are joined by single spaces, so commands 7 and 9 with type flags 1 are logged as "7 9
  // flags=1". An empty menu leaves nothing before " flags=".
  std::string ids;
  for (int i = 0; i < model->GetCount(); ++i)
    ids += (i ? " " : "") + std::to_string(model->GetCommandIdAt(i));
  Record("OnBeforeContextMenu", ids + " flags=" + std::to_string(params->GetTypeFlags()), browser);
  // What was under the pointer, in a second record: "link|image|selection|editable|edit flags|x,y".
  Record("ContextMenuTarget",
         params->GetLinkUrl().ToString() + "|" + (params->HasImageContents() ? params->GetSourceUrl().ToString() : "") +
             "|" + params->GetSelectionText().ToString() + "|" + (params->IsEditable() ? "1" : "0") + "|" +
             std::to_string(params->GetEditStateFlags()) + "|" + std::to_string(params->GetXCoord()) + "," +
             std::to_string(params->GetYCoord()),
         browser);
  // Runs after both records, which therefore show the menu as it was handed in, not as the test
  // changed it.
  if (edit_menu)
    edit_menu(model);
}

bool RecordingClient::RunContextMenu(CefRefPtr<CefBrowser> browser,
                                     CefRefPtr<CefFrame> frame,
                                     CefRefPtr<CefContextMenuParams> params,
                                     CefRefPtr<CefMenuModel> model,
                                     CefRefPtr<CefRunContextMenuCallback> callback) {
  Record("RunContextMenu", std::to_string(model->GetCount()), browser);
  // Returning true tells the runtime that the client shows the menu, so run_menu takes over the
  // duty to answer the callback. Without a hook, false leaves the display to the runtime.
  if (!run_menu)
    return false;
  run_menu(callback);
  return true;
}

// A true answer means the command was dealt with here and the runtime should not carry it out
// itself.
bool RecordingClient::OnContextMenuCommand(CefRefPtr<CefBrowser> browser,
                                           CefRefPtr<CefFrame> frame,
                                           CefRefPtr<CefContextMenuParams> params,
                                           int command_id,
                                           EventFlags event_flags) {
  Record("OnContextMenuCommand", std::to_string(command_id), browser);
  return handle_menu_command;
}

void RecordingClient::OnContextMenuDismissed(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) {
  Record("OnContextMenuDismissed", "", browser);
}

void RecordingClient::OnFullscreenModeChange(CefRefPtr<CefBrowser> browser, bool fullscreen) {
  Record("OnFullscreenModeChange", Flag(fullscreen), browser);
}

// The text could be changed through the reference but is left alone, and false lets the runtime
// show the tooltip.
bool RecordingClient::OnTooltip(CefRefPtr<CefBrowser> browser, CefString& text) {
  Record("OnTooltip", text.ToString(), browser);
  return false;
}

void RecordingClient::OnStatusMessage(CefRefPtr<CefBrowser> browser, const CefString& value) {
  Record("OnStatusMessage", value.ToString(), browser);
}

bool RecordingClient::OnConsoleMessage(CefRefPtr<CefBrowser> browser,
                                       const CefString& message,
                                       const CefString& source,
                                       int line) {
  // Message, source and line run together, as in "hello page.js:12".
  Record("OnConsoleMessage", message.ToString() + " " + source.ToString() + ":" + std::to_string(line), browser);
  return handle_console;
}

void RecordingClient::OnBeforeDownload(CefRefPtr<CefBrowser> browser,
                                       CefRefPtr<CefDownloadItem> download_item,
                                       const CefString& suggested_name,
                                       CefRefPtr<CefBeforeDownloadCallback> callback) {
  Record("OnBeforeDownload", suggested_name.ToString(), browser);
  // Without continue_download the callback is let go unanswered, which stands for a client that
  // never accepts the download.
  if (continue_download)
    callback->Continue(download_path, download_dialog);
}

void RecordingClient::OnDownloadUpdated(CefRefPtr<CefBrowser> browser,
                                        CefRefPtr<CefDownloadItem> download_item,
                                        CefRefPtr<CefDownloadItemCallback> callback) {
  Record("OnDownloadUpdated", std::to_string(download_item->GetPercentComplete()), browser);
  // Taken only after Record, which locks the same mutex; the other order would deadlock. The
  // percentages pile up over all updates, while the three fields after them keep just the latest
  // state.
  std::lock_guard<std::mutex> lock(mutex_);
  download_percent.push_back(download_item->GetPercentComplete());
  download_complete = download_item->IsComplete();
  download_canceled = download_item->IsCanceled();
  download_full_path = download_item->GetFullPath().ToWString();
}

bool RecordingClient::OnDragEnter(CefRefPtr<CefBrowser> browser,
                                  CefRefPtr<CefDragData> dragData,
                                  CefDragHandler::DragOperationsMask mask) {
  Record("OnDragEnter", dragData->GetLinkURL().ToString() + " mask=" + std::to_string(mask), browser);
  // Each drag overwrites the one before, so a test reads last_drag before starting another. The
  // lock again follows Record.
  std::lock_guard<std::mutex> lock(mutex_);
  last_drag.link_url = dragData->GetLinkURL().ToString();
  last_drag.link_title = dragData->GetLinkTitle().ToString();
  last_drag.text = dragData->GetFragmentText().ToString();
  last_drag.read_only = dragData->IsReadOnly();
  last_drag.mask = mask;
  return cancel_drag;
}

void RecordingClient::OnDraggableRegionsChanged(CefRefPtr<CefBrowser> browser,
                                                const std::vector<CefDraggableRegion>& changed) {
  Record("OnDraggableRegionsChanged", std::to_string(changed.size()), browser);
  // The new list replaces the old one whole; an empty list means no regions are left.
  regions = changed;
}

bool RecordingClient::OnRequestGeolocationPermission(CefRefPtr<CefBrowser> browser,
                                                     const CefString& requesting_url,
                                                     int request_id,
                                                     CefRefPtr<CefGeolocationCallback> callback) {
  Record("OnRequestGeolocationPermission", requesting_url.ToString(), browser);
  // A negative location_answer keeps the callback for the test to answer later, 1 grants the
  // request and any other value from 0 up denies it. The method returns true in each case, because
  // the callback is answered here or held for later.
  if (location_answer >= 0)
    callback->Continue(location_answer == 1);
  else
    pending_location = callback;
  return true;
}

void RecordingClient::OnCancelGeolocationPermission(CefRefPtr<CefBrowser> browser, int request_id) {
  Record("OnCancelGeolocationPermission", std::to_string(request_id), browser);
  // The request is withdrawn, so the kept callback is dropped and a test can see that nothing
  // waits for an answer.
  pending_location = nullptr;
}

// The detail holds the type number, origin, message and default prompt text, separated by spaces;
// with no default text it ends in a space.
bool RecordingClient::OnJSDialog(CefRefPtr<CefBrowser> browser,
                                 const CefString& origin_url,
                                 const CefString& accept_lang,
                                 JSDialogType dialog_type,
                                 const CefString& message_text,
                                 const CefString& default_prompt_text,
                                 CefRefPtr<CefJSDialogCallback> callback,
                                 bool& suppress_message) {
  Record("OnJSDialog",
         std::to_string(dialog_type) + " " + origin_url.ToString() + " " + message_text.ToString() + " " +
             default_prompt_text.ToString(),
         browser);
  // The callback and the return value have to agree: true claims the dialog and answers it at
  // once, false leaves the callback untouched so that the runtime shows its own.
  if (handle_dialogs)
    callback->Continue(dialog_answer, prompt_answer);
  return handle_dialogs;
}

bool RecordingClient::OnBeforeUnloadDialog(CefRefPtr<CefBrowser> browser,
                                           const CefString& message_text,
                                           bool is_reload,
                                           CefRefPtr<CefJSDialogCallback> callback) {
  Record("OnBeforeUnloadDialog", is_reload ? "reload" : "leave", browser);
  // Follows the same rule as OnJSDialog. The text is empty because this dialog has no input field;
  // only dialog_answer counts.
  if (handle_dialogs)
    callback->Continue(dialog_answer, CefString());
  return handle_dialogs;
}

void RecordingClient::OnResetDialogState(CefRefPtr<CefBrowser> browser) {
  Record("OnResetDialogState", "", browser);
}

void RecordingClient::OnDialogClosed(CefRefPtr<CefBrowser> browser) {
  Record("OnDialogClosed", "", browser);
}

bool RecordingClient::OnPreKeyEvent(CefRefPtr<CefBrowser> browser,
                                    const CefKeyEvent& event,
                                    CefEventHandle os_event,
                                    bool* is_keyboard_shortcut) {
  Record("OnPreKeyEvent", std::to_string(event.type) + " " + std::to_string(event.windows_key_code), browser);
  // The record holds just the type and key code, so the whole event is kept as well for tests that
  // look at modifiers or characters.
  keys.push_back(event);
  return consume_pre_key;
}

// False reports the key as not handled, which leaves default handling in place.
bool RecordingClient::OnKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event, CefEventHandle os_event) {
  Record("OnKeyEvent", std::to_string(event.type) + " " + std::to_string(event.windows_key_code), browser);
  return false;
}

void RecordingClient::OnProtocolExecution(CefRefPtr<CefBrowser> browser,
                                          const CefString& url,
                                          bool& allow_os_execution) {
  Record("OnProtocolExecution", url.ToString(), browser);
  // The answer travels through the reference, so it is written each time, whatever value came in.
  allow_os_execution = allow_protocol;
}

bool RecordingClient::GetAuthCredentials(CefRefPtr<CefBrowser> browser,
                                         CefRefPtr<CefFrame> frame,
                                         bool isProxy,
                                         const CefString& host,
                                         int port,
                                         const CefString& realm,
                                         const CefString& scheme,
                                         CefRefPtr<CefAuthCallback> callback) {
  Record("GetAuthCredentials", realm.ToString() + " " + scheme.ToString(), browser);
  // An empty user name stands for a client without credentials: false refuses the challenge. It is
  // logged before this check, so refused challenges can be counted too.
  if (auth_user.empty())
    return false;
  callback->Continue(auth_user, auth_password);
  return true;
}

bool RecordingClient::OnQuotaRequest(CefRefPtr<CefBrowser> browser,
                                     const CefString& origin_url,
                                     int64 new_size,
                                     CefRefPtr<CefRequestCallback> callback) {
  Record("OnQuotaRequest", origin_url.ToString() + " " + std::to_string(new_size), browser);
  // A refusal also goes through the callback, so the method returns true for both answers: true
  // only says that the request was answered.
  callback->Continue(allow_quota);
  return true;
}

void RecordingClient::OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser, TerminationStatus status) {
  Record("OnRenderProcessTerminated", std::to_string(status), browser);
}

void RecordingClient::OnAddressChange(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, const CefString& url) {
  Record("OnAddressChange", url.ToString(), browser);
}

void RecordingClient::OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) {
  Record("OnTitleChange", title.ToString(), browser);
}

std::vector<RecordingClient::PopupAsked> RecordingClient::PopupsAsked() {
  std::lock_guard<std::mutex> lock(mutex_);
  return popups_asked_;
}

// With no hook the answer is false, which lets the popup open unchanged. A hook gets the window
// info and client by reference and can replace them before the popup is created.
bool RecordingClient::OnBeforePopup(CefRefPtr<CefBrowser> browser,
                                    CefRefPtr<CefFrame> frame,
                                    const CefString& target_url,
                                    const CefString& target_frame_name,
                                    CefLifeSpanHandler::WindowOpenDisposition target_disposition,
                                    bool user_gesture,
                                    const CefPopupFeatures& popupFeatures,
                                    CefWindowInfo& windowInfo,
                                    CefRefPtr<CefClient>& client,
                                    CefBrowserSettings& settings,
                                    bool* no_javascript_access) {
  Record("OnBeforePopup", target_url.ToString(), browser);
  {
    // The inner block frees the mutex before on_popup runs, so the hook may call Events or
    // PopupsAsked without deadlocking.
    std::lock_guard<std::mutex> lock(mutex_);
    PopupAsked asked;
    asked.url = target_url.ToString();
    asked.frame_name = target_frame_name.ToString();
    asked.disposition = target_disposition;
    asked.user_gesture = user_gesture;
    asked.features = popupFeatures;
    popups_asked_.push_back(asked);
  }
  return on_popup ? on_popup(windowInfo, client, popupFeatures) : false;
}

void RecordingClient::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  {
    // The browser is stored before the event is logged, so a test that waits for "OnAfterCreated"
    // finds browser() set. When one client serves two browsers, the newer one takes the place of
    // the older.
    std::lock_guard<std::mutex> lock(mutex_);
    browser_ = browser;
    closed_ = false;
  }
  Record("OnAfterCreated", "", browser);
  if (inside_after_created)
    inside_after_created(browser);
}

// False lets the closing go on in the runtime's usual way; true says the client sees to it itself.
bool RecordingClient::DoClose(CefRefPtr<CefBrowser> browser) {
  Record("DoClose", "", browser);
  return do_close_answer;
}

void RecordingClient::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  Record("OnBeforeClose", "", browser);
  // The event is logged before the state changes, so a test that needs the reference gone should
  // wait for closed() rather than for the event.
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the browser stored last counts: if A and then B were created, closing A changes nothing
  // and closing B sets closed_. IsSame compares the browsers themselves, not the pointers passed
  // in.
  if (browser_ && browser_->IsSame(browser)) {
    browser_ = nullptr;
    closed_ = true;
  }
}

void RecordingClient::OnLoadingStateChange(CefRefPtr<CefBrowser> browser,
                                           bool isLoading,
                                           bool canGoBack,
                                           bool canGoForward) {
  // Only the loading flag is kept; a change in back or forward alone shows up as a repeated value.
  Record("OnLoadingStateChange", Flag(isLoading), browser);
}

void RecordingClient::OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) {
  Record("OnLoadStart", frame->GetURL().ToString(), browser);
}

void RecordingClient::OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int httpStatusCode) {
  Record("OnLoadEnd", std::to_string(httpStatusCode), browser);
  // Runs inside the callback, so a test can navigate or close the browser while the load end is
  // still being handled.
  if (inside_load_end)
    inside_load_end(browser);
}

void RecordingClient::OnLoadError(CefRefPtr<CefBrowser> browser,
                                  CefRefPtr<CefFrame> frame,
                                  ErrorCode errorCode,
                                  const CefString& errorText,
                                  const CefString& failedUrl) {
  Record("OnLoadError", std::to_string(errorCode) + " " + errorText.ToString() + " " + failedUrl.ToString(), browser);
}

bool RecordingClient::OnBeforeBrowse(CefRefPtr<CefBrowser> browser,
                                     CefRefPtr<CefFrame> frame,
                                     CefRefPtr<CefRequest> request,
                                     bool is_redirect) {
  const std::string url = request->GetURL().ToString();
  Record("OnBeforeBrowse", url, browser);
  // True cancels the navigation, which is logged all the same. The target matches anywhere in the
  // address: "b.html" also stops "b.html?x=1". The check for an empty target is needed because an
  // empty string is found in every address and would cancel them all.
  return cancel_navigation || (!cancel_navigation_to.empty() && url.find(cancel_navigation_to) != std::string::npos);
}

}  // namespace browser_tests
