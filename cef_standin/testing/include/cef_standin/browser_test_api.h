// Test interface of the browser runtime in libcef.dll: lets a test act as
// the page (navigate, open a window, answer before-unload, close itself,
// send a process message) and see what the runtime did (live browsers,
// requests sent, live counts). For tests only; the shell never includes it.
// Link the CMake target cef_testing. Another process reaches the same page
// actions through WM_COPYDATA (see cef_standin/testing/README-browser.md).
#ifndef CEF_STANDIN_TESTING_BROWSER_TEST_API_H_
#define CEF_STANDIN_TESTING_BROWSER_TEST_API_H_
#pragma once

#include <windows.h>

#include <string.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "include/internal/cef_types_wrappers.h"

#if defined(BUILDING_CEF_SHARED)
#define CEF_STANDIN_BROWSER_TEST_API __declspec(dllexport)
#else
#define CEF_STANDIN_BROWSER_TEST_API __declspec(dllimport)
#endif

namespace cef_standin {
namespace browser_test {

// The window class of every browser window.
constexpr const wchar_t* kBrowserWindowClass = L"CefBrowserWindow";
// WM_COPYDATA: dwData of a page command, and of the reply sent back to the
// window handle given as the message's wParam.
constexpr ULONG_PTR kPageCommandData = 0x43454643;  // 'CEFC'
constexpr ULONG_PTR kPageReplyData = 0x43454652;    // 'CEFR'

struct BrowserInfo {
  int id = 0;
  HWND window = nullptr;
  std::string url;    // main frame, UTF-8
  std::string title;  // as last reported to OnTitleChange
  std::string text;   // visible text of the page
  bool is_popup = false;
  int opener_id = 0;  // 0 when not a popup
  bool is_loading = false;
  int loads_finished = 0;  // loads that ended (OnLoadEnd or OnLoadError)
  bool closing = false;    // a close was accepted and is under way
  bool page_gone = false;  // the page's renderer died (OnRenderProcessTerminated) and no new one was made yet
};

struct PopupRequest {
  std::string url;
  std::string frame_name;
  CefPopupFeatures features;
  cef_window_open_disposition_t disposition = WOD_NEW_POPUP;
  bool user_gesture = true;
  // The client is asked and allows the popup, but the page can no longer make it: nothing is
  // created and nothing more is reported, as when the page went meanwhile.
  bool fail_after_allowed = false;
};

struct RequestRecord {
  int browser_id = 0;
  std::string url;
  std::string method;
  std::vector<std::pair<std::string, std::string> > headers;
  // First header of that name (case-insensitive), or empty.
  std::string Header(const std::string& name) const {
    const std::pair<std::string, std::string>* found = Find(name);
    return found ? found->second : std::string();
  }
  bool HasHeader(const std::string& name) const { return Find(name) != nullptr; }

 private:
  const std::pair<std::string, std::string>* Find(const std::string& name) const {
    for (const auto& header : headers) {
      if (header.first.size() == name.size() && _strnicmp(header.first.c_str(), name.c_str(), name.size()) == 0)
        return &header;
    }
    return nullptr;
  }
};

// What a drag from another application carries into the page.
struct ExternalDrag {
  std::string link_url;
  std::string link_title;
  std::string fragment_text;
  std::vector<std::string> files;  // full paths
  cef_drag_operations_mask_t allowed_operations = DRAG_OPERATION_COPY;
};

enum class Permission { kPending, kAllowed, kDenied };

struct QuotaAnswer {
  int browser_id = 0;
  std::string origin;
  long long new_size = 0;
  Permission answer = Permission::kPending;
};

// A URL of an external scheme handed to the operating system.
struct ExternalLaunch {
  int browser_id = 0;
  std::string url;
  long long shell_result = 0;  // ShellExecuteW's answer (> 32: started)
};

// Another process's side of the page commands: sends |command| to a
// browser window (WM_COPYDATA, kPageCommandData) and collects the reply.
// Header-only, so a test program that does not load libcef.dll can use it.
// True when the browser knew the command.
inline bool SendPageCommand(HWND browser_window,
                            const std::string& command,
                            std::string* reply,
                            UINT timeout_ms = 10000) {
  struct Receiver {
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
      auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
      auto* text = reinterpret_cast<std::string*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
      if (message == WM_COPYDATA && data && data->dwData == kPageReplyData && text) {
        text->assign(static_cast<const char*>(data->lpData), data->cbData);
        return 1;
      }
      return DefWindowProcW(hwnd, message, wparam, lparam);
    }
  };
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = Receiver::Proc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"CefStandinPageReply";
  RegisterClassExW(&window_class);  // fails harmlessly when registered already
  HWND receiver = CreateWindowExW(0, window_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  window_class.hInstance, nullptr);
  std::string answer;
  SetWindowLongPtrW(receiver, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&answer));
  COPYDATASTRUCT data = {kPageCommandData, static_cast<DWORD>(command.size()), const_cast<char*>(command.data())};
  DWORD_PTR known = 0;
  const bool sent = SendMessageTimeoutW(browser_window, WM_COPYDATA, reinterpret_cast<WPARAM>(receiver),
                                        reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, timeout_ms, &known) != 0;
  DestroyWindow(receiver);
  if (reply)
    *reply = answer;
  return sent && known == 1;
}

// Live browsers, in creation order.
CEF_STANDIN_BROWSER_TEST_API std::vector<BrowserInfo> Browsers();
CEF_STANDIN_BROWSER_TEST_API bool FindBrowser(int id, BrowserInfo* info);
// Pictures of every page on their way from the engine to the windows (as sent, or decoded and
// not yet shown). Any thread.
CEF_STANDIN_BROWSER_TEST_API int PicturesWaiting();
// Pictures the engine sent to every page so far. Any thread.
CEF_STANDIN_BROWSER_TEST_API int PicturesReceived();

// Pumps this thread's messages (call on the UI thread) until the browser
// has finished |loads| loads in all, or the deadline passes, or the
// browser is gone. True when reached.
CEF_STANDIN_BROWSER_TEST_API bool WaitForLoads(int id, int loads, unsigned long timeout_ms);

// Page actions. Each returns false when no live browser has |id|. From the
// UI thread they run at once (the resulting callbacks may come later);
// from another thread they are posted to it.
CEF_STANDIN_BROWSER_TEST_API bool Navigate(int id, const std::string& url);
CEF_STANDIN_BROWSER_TEST_API bool OpenPopup(int opener_id, const PopupRequest& request);
// window.close(): the close without the before-unload step.
CEF_STANDIN_BROWSER_TEST_API bool CloseFromPage(int id);
// The page runs |script| in the engine, as a person's action would (a user gesture).
CEF_STANDIN_BROWSER_TEST_API bool RunScript(int id, const std::string& script);
// document.title = ...
CEF_STANDIN_BROWSER_TEST_API bool SetPageTitle(int id, const std::string& title);
// A process message from the renderer to the browser's client; |handled|
// gets OnProcessMessageReceived's answer. UI thread only.
CEF_STANDIN_BROWSER_TEST_API bool SendProcessMessage(int id,
                                                     const std::string& name,
                                                     const std::vector<std::string>& arguments,
                                                     bool* handled);
// The text command of the cross-process interface, run in this process
// (UI thread only); |reply| gets the answer. False for an unknown command.
CEF_STANDIN_BROWSER_TEST_API bool RunPageCommand(int id, const std::string& command, std::string* reply);

// Requests the runtime sent (each redirect hop is one), in order.
CEF_STANDIN_BROWSER_TEST_API std::vector<RequestRecord> Requests();
CEF_STANDIN_BROWSER_TEST_API void ClearRequests();

// More page-side events; each returns false when no live browser has |id|
// (UI thread only).
CEF_STANDIN_BROWSER_TEST_API bool SetFullscreen(int id, bool fullscreen);
CEF_STANDIN_BROWSER_TEST_API bool NavigateSubFrame(int id, const std::string& frame_name, const std::string& url);
// |handled|: OnTooltip's answer (false: the runtime shows the tooltip).
CEF_STANDIN_BROWSER_TEST_API bool ShowTooltip(int id, const std::string& text, bool* handled);
CEF_STANDIN_BROWSER_TEST_API bool SetStatusMessage(int id, const std::string& text);
// |handled|: OnConsoleMessage's answer; unhandled messages go to the
// runtime's own console output (ConsoleOutput()).
CEF_STANDIN_BROWSER_TEST_API bool LogConsoleMessage(int id,
                                                    const std::string& message,
                                                    const std::string& source,
                                                    int line,
                                                    bool* handled);
CEF_STANDIN_BROWSER_TEST_API std::vector<std::string> ConsoleOutput();
// The context menu a click whose context has |type_flags|
// (cef_context_menu_type_flags_t) would open: the runtime's menu after the
// client's OnBeforeContextMenu, as command ids in order (-1 for a
// separator). Nothing is shown. UI thread only.
CEF_STANDIN_BROWSER_TEST_API bool PrepareContextMenu(int id, int type_flags, std::vector<int>* command_ids);
// |cancelled|: OnDragEnter's answer.
CEF_STANDIN_BROWSER_TEST_API bool DragEnter(int id, const ExternalDrag& drag, bool* cancelled);
// A plug-in of |mime_type|: the policy after the request context handler's
// OnBeforePluginLoad (which starts from PLUGIN_POLICY_DETECT_IMPORTANT).
CEF_STANDIN_BROWSER_TEST_API bool LoadPlugin(int id,
                                             const std::string& mime_type,
                                             const std::string& plugin_url,
                                             cef_plugin_policy_t* policy);
// Asks OnQuotaRequest (IO thread); answers appear in QuotaAnswers().
CEF_STANDIN_BROWSER_TEST_API bool RequestQuota(int id, const std::string& origin, long long new_size);
CEF_STANDIN_BROWSER_TEST_API std::vector<QuotaAnswer> QuotaAnswers();
CEF_STANDIN_BROWSER_TEST_API bool TerminateRenderer(int id, cef_termination_status_t status);
// Crashes the page's renderer in the engine (no page can do that to itself).
CEF_STANDIN_BROWSER_TEST_API bool CrashPage(int id);
// Scripts given to ExecuteJavaScript of the main frame, in order.
CEF_STANDIN_BROWSER_TEST_API std::vector<std::string> ExecutedScripts(int id);

// The device's position, which live pages and pages set up later find once a location request
// is permitted. Without one (the default, as the real runtime without a position source) a
// permitted request ends with "position unavailable".
CEF_STANDIN_BROWSER_TEST_API void SetDevicePosition(double latitude, double longitude, double accuracy);
CEF_STANDIN_BROWSER_TEST_API void ClearDevicePosition();

// URLs handed to the system after OnProtocolExecution allowed them.
CEF_STANDIN_BROWSER_TEST_API std::vector<ExternalLaunch> ExternalLaunches();
CEF_STANDIN_BROWSER_TEST_API void ClearExternalLaunches();

// Live counts: "browser", "frame", "request", "held_client",
// "held_handler", "held_context" (references the runtime holds to the
// application's objects); an empty kind gives the total.
CEF_STANDIN_BROWSER_TEST_API int LiveCount(const std::string& kind);
CEF_STANDIN_BROWSER_TEST_API std::map<std::string, int> LiveCounts();
// How many of the windows pages opened lately (held in the engine for OnBeforePopup) still exist
// in the engine; -1 without an engine. Not on the engine connection's thread.
CEF_STANDIN_BROWSER_TEST_API int LivePopupTargets();

// Called on the UI thread just before the runtime calls OnAfterCreated, DoClose or OnBeforeClose
// of a client, with that name and the browser's id; null stops it.
typedef void (*LifeSpanObserver)(const char* callback, int browser_id);
CEF_STANDIN_BROWSER_TEST_API void SetLifeSpanObserver(LifeSpanObserver observer);

// Called with the loopback port each engine's launcher is about to be told to connect back to,
// on the thread starting the engine and before the launcher runs: a test acts there as another
// local process that got there first. Null stops it.
CEF_STANDIN_BROWSER_TEST_API void SetEngineLaunchHook(void (*hook)(unsigned short launcher_port));

// The next browser the runtime is asked to create is accepted (CreateBrowser answers true) but
// never made, and nothing is reported: as when the runtime queued the creation and failed it later.
CEF_STANDIN_BROWSER_TEST_API void FailNextBrowserCreation();

// How often NotifyMoveOrResizeStarted was called for the browser.
CEF_STANDIN_BROWSER_TEST_API int MoveOrResizeNotifications(int id);

// Process messages the browser sent to its renderer (CefBrowser::
// SendProcessMessage), in order, each as its name and arguments joined by
// spaces (booleans as true/false); empty once the browser is gone.
CEF_STANDIN_BROWSER_TEST_API std::vector<std::string> SentProcessMessages(int id);

}  // namespace browser_test
}  // namespace cef_standin

#endif  // CEF_STANDIN_TESTING_BROWSER_TEST_API_H_
