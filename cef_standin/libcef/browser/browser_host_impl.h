// A browser: CefBrowser and CefBrowserHost in one object, with its native
// window, its main frame, its loads and its closing sequence.
//
// Threads: the object is made and changed on the UI thread; what other
// threads may read (URL, title, client, context, window handle, state
// flags) is guarded by |mutex_|. Calls of the public CEF API from other
// threads are posted to the UI thread.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_BROWSER_HOST_IMPL_H_
#define CEF_STANDIN_LIBCEF_BROWSER_BROWSER_HOST_IMPL_H_
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "libcef/browser/browser_create_params.h"
#include "libcef/browser/downloads/page_downloads.h"
#include "libcef/browser/held_references.h"
#include "libcef/browser/host/close_sequence.h"
#include "libcef/browser/host/draggable_regions.h"
#include "libcef/browser/host/location_requests.h"
#include "libcef/browser/host/page_dialogs.h"
#include "libcef/browser/host/page_drag.h"
#include "libcef/browser/host/query_contexts.h"
#include "libcef/browser/page_window.h"
#include "libcef/common/live_objects.h"
#include "libcef/cookies/cookie_store.h"
#include "libcef/engine/engine_page.h"

namespace cef_standin {

class FrameImpl;

class BrowserHostImpl : public CefBrowser, public CefBrowserHost, public PageWindowDelegate {
 public:
  // How a navigation came about: asked by the application (a URL, reload, history) or by the page.
  enum class LoadKind { kNormal, kReload, kReloadIgnoreCache, kHistory, kPage };
  using CloseSource = CloseSequence::Source;

  // UI thread: makes the window, reports OnAfterCreated and starts loading
  // the URL. Null (nothing reported) when the window could not be made.
  static CefRefPtr<BrowserHostImpl> Create(const BrowserCreateParams& params);
  // Any thread: Create() as a UI task; false when there is no UI thread.
  static bool CreateLater(const BrowserCreateParams& params);
  // UI thread: false when what the browser needs (parent window, opener, inspected browser) went
  // before it could be made.
  static bool CanStillBeMade(const BrowserCreateParams& params);

  // Any thread.
  CefRefPtr<CefClient> client();
  CefRefPtr<CefRequestContext> request_context();
  const CefBrowserSettings& settings() const { return settings_; }
  HWND window_handle();
  // What the browser is and shows now.
  struct State {
    int id = 0;
    HWND window = nullptr;
    std::wstring url;
    std::wstring title;
    std::wstring text;  // the page's visible text
    bool is_popup = false;
    int opener_id = 0;
    bool is_loading = false;
    int loads_finished = 0;
    bool closing = false;
    bool page_gone = false;
  };
  State CurrentState();
  // Runs |task| on the UI thread: now when on it, else posted (holding the
  // browser). False when it could not be posted.
  bool RunOnUi(std::function<void()> task);

  // Page side, UI thread.
  void Navigate(const std::wstring& url, LoadKind kind);
  // The answer of GetAuthCredentials for the challenge |request_id|.
  void AnswerAuth(const std::string& request_id,
                  bool provide,
                  const std::wstring& username,
                  const std::wstring& password);
  // Shows |html| as the page at |url| (CefFrame::LoadString).
  void ShowMarkup(const std::wstring& html, const std::wstring& url);
  void RequestClose(CloseSource source);
  // Runs |script| in the page (CefFrame::ExecuteJavaScript).
  void ExecuteScript(const std::wstring& script);
  // The answer to the page's dialog |dialog| (a JS dialog handler's
  // callback); one that comes after the page moved on is dropped.
  void AnswerDialog(int dialog, bool success, const std::wstring& input);
  // The answer to the location request |request| (the geolocation
  // handler's callback); only the first counts.
  void AnswerLocation(int request, bool allow);
  void SetPageTitle(const std::wstring& title);
  bool DeliverProcessMessage(const std::wstring& name, const std::vector<std::wstring>& arguments);
  int move_notifications();
  int inspected_id() const { return inspected_id_; }
  // The page's process is gone (also with the whole engine): the handler
  // hears of it once; the browser stays closable.
  void ReportTerminated();
  // Ends the page's renderer as a crash would (UI thread).
  void CrashPage();
  // The device's position changed (engine::DevicePosition): the page is told (UI thread).
  void UpdateDevicePosition();
  CefRefPtr<FrameImpl> main_frame();

  // CefBrowser.
  CefRefPtr<CefBrowserHost> GetHost() override { return this; }
  bool CanGoBack() override;
  void GoBack() override;
  bool CanGoForward() override;
  void GoForward() override;
  bool IsLoading() override;
  void Reload() override;
  void ReloadIgnoreCache() override;
  void StopLoad() override;
  int GetIdentifier() override { return id_; }
  bool IsSame(CefRefPtr<CefBrowser> that) override;
  bool IsPopup() override { return is_popup_; }
  bool HasDocument() override;
  CefRefPtr<CefFrame> GetMainFrame() override;
  CefRefPtr<CefFrame> GetFocusedFrame() override;
  CefRefPtr<CefFrame> GetFrame(int64 identifier) override;
  CefRefPtr<CefFrame> GetFrame(const CefString& name) override;
  size_t GetFrameCount() override { return 1; }
  void GetFrameIdentifiers(std::vector<int64>& identifiers) override;
  void GetFrameNames(std::vector<CefString>& names) override;
  bool SendProcessMessage(CefProcessId target_process, CefRefPtr<CefProcessMessage> message) override;

  // CefBrowserHost.
  CefRefPtr<CefBrowser> GetBrowser() override { return this; }
  void CloseBrowser(bool force_close) override;
  void SetFocus(bool focus) override;
  void SetWindowVisibility(bool visible) override {}
  CefWindowHandle GetWindowHandle() override { return window_handle(); }
  CefWindowHandle GetOpenerWindowHandle() override { return opener_window_; }
  CefRefPtr<CefClient> GetClient() override { return client(); }
  CefRefPtr<CefRequestContext> GetRequestContext() override { return request_context(); }
  double GetZoomLevel() override;
  void SetZoomLevel(double zoomLevel) override;
  void RunFileDialog(FileDialogMode mode,
                     const CefString& title,
                     const CefString& default_file_path,
                     const std::vector<CefString>& accept_filters,
                     int selected_accept_filter,
                     CefRefPtr<CefRunFileDialogCallback> callback) override;
  void StartDownload(const CefString& url) override;
  void Print() override {}
  void Find(int identifier, const CefString& searchText, bool forward, bool matchCase, bool findNext) override {}
  void StopFinding(bool clearSelection) override {}
  void ShowDevTools(const CefWindowInfo& windowInfo,
                    CefRefPtr<CefClient> client,
                    const CefBrowserSettings& settings,
                    const CefPoint& inspect_element_at) override;
  void CloseDevTools() override;
  void GetNavigationEntries(CefRefPtr<CefNavigationEntryVisitor> visitor, bool current_only) override {}
  void SetMouseCursorChangeDisabled(bool disabled) override;
  bool IsMouseCursorChangeDisabled() override;
  void ReplaceMisspelling(const CefString& word) override {}
  void AddWordToDictionary(const CefString& word) override {}
  bool IsWindowRenderingDisabled() override { return false; }
  void WasResized() override {}
  void WasHidden(bool hidden) override {}
  void NotifyScreenInfoChanged() override {}
  void Invalidate(PaintElementType type) override;
  void SendKeyEvent(const CefKeyEvent& event) override {}
  void SendMouseClickEvent(const CefMouseEvent& event, MouseButtonType type, bool mouseUp, int clickCount) override {}
  void SendMouseMoveEvent(const CefMouseEvent& event, bool mouseLeave) override {}
  void SendMouseWheelEvent(const CefMouseEvent& event, int deltaX, int deltaY) override {}
  void SendFocusEvent(bool setFocus) override {}
  void SendCaptureLostEvent() override {}
  void NotifyMoveOrResizeStarted() override;
  int GetWindowlessFrameRate() override { return 0; }
  void SetWindowlessFrameRate(int frame_rate) override {}

  // PageWindowDelegate.
  void OnPageWindowDestroyed() override;
  LRESULT OnCopyData(HWND sender, const COPYDATASTRUCT& data) override;
  bool OnKeyMessage(const MSG& message) override;
  void OnContextMenuRequested(POINT client_point) override;
  void OnMouseMessage(UINT message, WPARAM wparam, POINT point) override;
  void OnPageWindowResized(int width, int height) override;
  void OnPageWindowSeen() override;

 private:
  BrowserHostImpl(int id, const BrowserCreateParams& params);
  ~BrowserHostImpl() override;

  // Handlers of the client, or null.
  CefRefPtr<CefLifeSpanHandler> LifeSpanHandler();
  CefRefPtr<CefLoadHandler> LoadHandler();
  CefRefPtr<CefDisplayHandler> DisplayHandler();
  CefRefPtr<CefRequestHandler> RequestHandler();

  bool CreateWindowAndFrame(const BrowserCreateParams& params);
  cef_color_t BackgroundColor() const;

  // The page in the engine (browser_host_impl_engine.cc): a new one, or the held window |popup|.
  void OpenEnginePage(const std::shared_ptr<engine::HeldPopup>& popup);
  // Gives a new page the engine's browser context of the browser's cookie store once it holds
  // the store's cookies (null: the runtime's own); the UI thread does not wait for it.
  engine::EnginePage::ContextSource EngineContextSource();
  void CloseEnginePage();
  // Engine events are handled in order; those behind a commit wait while its cookies are saved.
  void OnEngineEvent(const engine::PageEvent& event);
  void HandleEngineEvent(const engine::PageEvent& event);
  // A commit of an http(s) document whose cookies are not on disk yet.
  bool SavesCookiesFirst(const engine::PageEvent& event);
  // Saves the cookies without waiting; the held events go on once they are written.
  void SaveCookiesThenGoOn();
  void OnCookiesSaved(int save);
  // The page's newest picture goes to the window.
  void ShowNewestPicture();
  void ForwardKeyToPage(const MSG& message);
  // The page asked for its context menu (|event|: what is under the pointer, and in which frame).
  void OnPageContextMenu(const engine::event::ContextMenu& event);

 public:
  // Editing in the page (browser_host_impl_edit.cc), for the frame's and the
  // context menu's commands. UI thread.
  void EditInPage(const char* command);  // a document.execCommand name
  void CopySelection(bool then_delete);
  void PasteClipboard();
  void PutOnClipboard(const CefString& text);

  // Stops the engine's download |guid| (a job cancelled, dropped or abandoned). UI thread.
  void CancelEngineDownload(const std::string& guid);

 private:
  // Downloads the engine saves (browser_host_impl_downloads.cc).
  void OnDownloadBegan(const engine::event::DownloadBegan& event);
  void OnDownloadProgress(const engine::event::DownloadProgress& event);

  // Loading (browser_host_impl_load.cc), from the page's events.
  void OpenExternally(const std::wstring& url);
  void OnDocumentRequested(const engine::event::DocumentRequested& event);
  void OnCommitted(const engine::event::Committed& event);
  void OnPageTitle(const std::string& title);
  void OnLoadFailed(const engine::event::LoadFailed& event);
  void OnLoadStopped(const engine::event::LoadStopped& event);
  void OnDownloadResponse(const engine::event::DownloadResponse& event);
  void GoToHistoryOffset(int offset);
  void ReloadPage(LoadKind kind);
  // A page whose renderer died gets a new one when it is loaded again, as in the real runtime;
  // false when none could be made.
  bool ReopenCrashedPage();
  // The page's dialogs, draggable regions and location requests
  // (browser_host_impl_dialogs.cc).
  void OnPageDialog(const engine::event::Dialog& event);
  void RunDefaultDialog(int dialog, PageDialogs::Type type, const engine::event::Dialog& event);
  // The page's dialogs and pending requests end with its document.
  void ResetDialogs();
  void DeliverRegions();
  void OnLocationRequested(const engine::event::LocationRequested& event);
  void CancelLocationRequests();

  // The page's router (browser_host_impl_queries.cc).
  void OnPageQuery(const engine::event::Query& event);
  // Cancels the queries of script context |context_id| (-1: of every context).
  void OnScriptContextReleased(int context_id);
  bool DeliverToClient(CefRefPtr<CefProcessMessage> message);
  void FlushQueryAnswers();

  // Drags the page started (browser_host_impl_drag.cc).
  void OnDragIntercepted(const std::string& report);
  void DispatchDragStep(const engine::Json& step);

  void SetLoading(bool loading);
  // Ends a load: counts it, OnLoadingStateChange(false).
  void EndLoad();

  // HTTP authentication (browser_host_impl_auth.cc).
  void OnAuthRequired(const engine::event::AuthRequired& event);

  // Closing (browser_host_impl_close.cc).
  // The page's before-unload said yes (or the page is gone): the close goes on.
  void OnUnloadAgreed();
  // The close the person stayed through has ended in the engine; a close asked for meanwhile asks now.
  void OnUnloadRefused();
  // The page closed itself in the engine (window.close()): the browser closes as the page asked.
  void OnPageClosedItself();
  void ContinueClose();
  void DestroyWindowNow();
  void FinishClose();
  // Drops the client, the context and the frame's hold on this browser.
  void ReleaseReferences();
  // Closes the developer-tools browsers inspecting this one.
  void CloseDevToolsBrowsers();
  void ShowDevToolsPage();
  void BringDevToolsToFront();
  // This browser's developer tools closed or were never made: the next ShowDevTools makes new ones.
  void DevToolsGone();
  static void ForgetDevToolsRequest(const BrowserCreateParams& params);
  static bool PostToSelf(int id, int delay_ms, void (BrowserHostImpl::*step)());

  const int id_;
  const bool is_popup_;
  const int opener_id_;
  const HWND opener_window_;
  const int inspected_id_;  // developer tools: the inspected browser, else 0
  const CefBrowserSettings settings_;
  LiveObjectCounter<ObjectKind::kBrowser> counter_;

  std::mutex mutex_;  // guards the fields below that other threads read
  HeldRef<CefClient, HeldKind::kClient> client_;
  HeldRef<CefRequestContext, HeldKind::kContext> request_context_;
  HWND hwnd_ = nullptr;
  std::wstring url_;
  std::wstring title_;
  bool is_loading_ = false;
  bool can_go_back_ = false;
  bool can_go_forward_ = false;
  int loads_finished_ = 0;
  bool mouse_cursor_change_disabled_ = false;
  bool page_gone_ = false;  // the renderer died; the page comes back when loaded again
  double zoom_level_ = 0;
  int move_notifications_ = 0;
  bool devtools_requested_ = false;

  CloseSequence close_;  // changed on the UI thread, read anywhere

  // UI thread only.
  std::unique_ptr<PageWindow> window_;
  std::shared_ptr<engine::EnginePage> page_;
  POINT last_right_click_ = {0, 0};  // in the window, for menus of sub-frames
  bool terminated_ = false;
  CefRefPtr<FrameImpl> main_frame_;
  scoped_refptr<CookieStore> cookie_store_;  // the cookies (and engine context) of the pages
  // What a response set is on disk before the page's commit is reported (also if the program is
  // killed next); the UI thread never waits for it: the page's events wait meanwhile.
  bool saving_cookies_ = false;
  bool commit_saved_ = false;  // the next commit has its cookies written
  bool replaying_ = false;     // held events are being handled: new ones queue behind them
  int cookie_saves_ = 0;       // the save the held events wait for
  std::deque<engine::PageEvent> held_events_;
  // The main frame's current load, as the page's events tell it.
  struct PageLoad {
    bool committed = false;
    bool failed = false;
    bool error_page = false;  // showing the engine's page for a failed load
    bool titled = false;      // the document reported a title of its own
    int status = 0;
  };
  PageLoad load_;
  LoadKind next_load_kind_ = LoadKind::kPage;
  bool reload_pending_ = false;  // a reload asked for while a load was ending, made at its end
  LoadKind reload_after_load_ = LoadKind::kReload;
  PageDownloads downloads_;
  std::wstring requested_url_;  // of the main frame's latest document request
  std::wstring markup_url_;     // LoadString's address, for the data: URL that shows it
  std::string markup_data_url_;
  std::wstring text_;
  // What the page asks of the person and the window, each part with its own state.
  PageDialogs dialogs_;
  LocationRequests location_requests_;
  DraggableRegions regions_;
  QueryContexts queries_;
  PageDrag drag_;

  IMPLEMENT_REFCOUNTING(BrowserHostImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_BROWSER_HOST_IMPL_H_
