// The browser part of the test interface (cef_standin/browser_test_api.h).
#include "cef_standin/browser_test_api.h"

#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/browser_objects.h"
#include "libcef/browser/browser_registry.h"
#include "libcef/browser/frame_impl.h"
#include "libcef/browser/held_references.h"
#include "libcef/browser/menus/context_menu_runner.h"
#include "libcef/common/live_objects.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/engine/device_position.h"
#include "libcef/engine/engine_host.h"
#include "libcef/engine/picture_stream.h"
#include "libcef/testing/browser_info.h"
#include "libcef/testing/browser_traces.h"
#include "libcef/testing/life_span_hooks.h"
#include "libcef/testing/page_commands.h"
#include "libcef/testing/page_events.h"
#include "libcef/testing/records.h"
#include "libcef/testing/request_log.h"
#include "libcef/testing/test_popups.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {
namespace browser_test {

namespace {

// Runs |action| on the browser on the UI thread (now, or posted).
bool WithBrowser(int id, std::function<void(CefRefPtr<BrowserHostImpl>)> action) {
  CefRefPtr<BrowserHostImpl> browser = BrowserRegistry::Get().Find(id);
  if (!browser)
    return false;
  // The lambda owns a reference to the browser and a copy of the action, because a posted task can
  // run after this function has returned. For the same reason, callers must capture by value, and
  // a true result does not mean that the action has already run.
  return browser->RunOnUi([browser, action] { action(browser); });
}

// Waits up to |wait_ms| for input, then drains this thread's message queue. Returns false only
// when WM_QUIT turns up; a wait that times out still counts as success.
bool PumpOnce(DWORD wait_ms) {
  MsgWaitForMultipleObjects(0, nullptr, FALSE, wait_ms, QS_ALLINPUT);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // PM_REMOVE has already taken the quit message off the queue, so it is posted again with its
      // exit code for the outer message loop to find.
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return true;
}

}  // namespace

std::vector<BrowserInfo> Browsers() {
  std::vector<BrowserInfo> infos;
  // The browsers are described one after another, so the list is not a picture of a single moment.
  for (const CefRefPtr<BrowserHostImpl>& browser : BrowserRegistry::Get().All())
    infos.push_back(BrowserInfoOf(browser));
  return infos;
}

bool FindBrowser(int id, BrowserInfo* info) {
  CefRefPtr<BrowserHostImpl> browser = BrowserRegistry::Get().Find(id);
  if (!browser)
    return false;
  // A null |info| turns the call into a plain test of whether the browser exists.
  if (info)
    *info = BrowserInfoOf(browser);
  return true;
}

// Keeps the calling thread's messages flowing while it waits, so work posted to that thread can go
// on. |loads| is compared with the browser's running total, not with loads since this call: if two
// have finished, pass 3 to wait for the next one. Returns false on timeout, on WM_QUIT or once the
// browser can no longer be found.
bool WaitForLoads(int id, int loads, unsigned long timeout_ms) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  while (true) {
    BrowserInfo info;
    if (!FindBrowser(id, &info))
      return false;
    if (info.loads_finished >= loads && !info.is_loading)
      return true;
    const ULONGLONG now = GetTickCount64();
    // The deadline test comes first because the subtraction is unsigned and would wrap once the
    // deadline has passed. With a timeout of 0 the state is checked once and no message is pumped.
    if (now >= deadline || !PumpOnce(static_cast<DWORD>(deadline - now)))
      return false;
  }
}

bool Navigate(int id, const std::string& url) {
  // Converted up front and captured by value, since |url| may be gone when the posted action runs.
  const std::wstring target = ToUtf16(url);
  return WithBrowser(id, [target](CefRefPtr<BrowserHostImpl> browser) {
    browser->Navigate(target, BrowserHostImpl::LoadKind::kNormal);
  });
}

bool OpenPopup(int opener_id, const PopupRequest& request) {
  PopupAsk ask;
  ask.url = request.url;
  ask.frame_name = request.frame_name;
  ask.features = request.features;
  ask.disposition = request.disposition;
  ask.user_gesture = request.user_gesture;
  // The failure flag travels beside the request, not in it, so PopupAsk describes only what the
  // page would ask for.
  return TestPopups::Open(BrowserRegistry::Get().Find(opener_id), ask, request.fail_after_allowed);
}

void SetLifeSpanObserver(LifeSpanObserver observer) {
  // The qualified name selects the function of the outer namespace; a bare one would be looked up
  // in browser_test first and find this wrapper.
  cef_standin::SetLifeSpanObserver(observer);
}

namespace {

// Every live page hears of the device's position again.
void UpdateDevicePositionOfLivePages() {
  // The inner |browser| is the lambda's own reference, which keeps the object alive until a posted
  // update has run.
  for (CefRefPtr<BrowserHostImpl> browser : BrowserRegistry::Get().All())
    browser->RunOnUi([browser] { browser->UpdateDevicePosition(); });
}

}  // namespace

void SetDevicePosition(double latitude, double longitude, double accuracy) {
  // Stored before the pages are told, because UpdateDevicePosition is not given the position as an
  // argument.
  engine::DevicePosition::Set(latitude, longitude, accuracy);
  UpdateDevicePositionOfLivePages();
}

void ClearDevicePosition() {
  engine::DevicePosition::Clear();
  UpdateDevicePositionOfLivePages();
}

void FailNextBrowserCreation() {
  // Without the qualification this function would call itself endlessly.
  cef_standin::FailNextBrowserCreation();
}

bool CloseFromPage(int id) {
  // The result concerns the request only; the browser may still be open when this returns.
  return WithBrowser(
      id, [](CefRefPtr<BrowserHostImpl> browser) { browser->RequestClose(BrowserHostImpl::CloseSource::kPage); });
}

int PicturesWaiting() {
  return engine::PictureStream::PicturesWaiting();
}

int PicturesReceived() {
  return engine::PictureStream::PicturesReceived();
}

bool RunScript(int id, const std::string& script) {
  const std::wstring text = ToUtf16(script);
  return WithBrowser(id, [text](CefRefPtr<BrowserHostImpl> browser) { browser->ExecuteScript(text); });
}

bool SetPageTitle(int id, const std::string& title) {
  const std::wstring text = ToUtf16(title);
  return WithBrowser(id, [text](CefRefPtr<BrowserHostImpl> browser) { browser->SetPageTitle(text); });
}

bool SendProcessMessage(int id, const std::string& name, const std::vector<std::string>& arguments, bool* handled) {
  CefRefPtr<BrowserHostImpl> browser = BrowserRegistry::Get().Find(id);
  // The answer is needed before returning, so a call from another thread is refused instead of
  // being posted. In that case |handled| is left untouched.
  if (!browser || !ThreadRegistry::Get().CurrentlyOn(TID_UI))
    return false;
  std::vector<std::wstring> wide;
  for (const std::string& argument : arguments)
    wide.push_back(ToUtf16(argument));
  // Two separate results: the return value says that the message was delivered, |handled| what
  // DeliverProcessMessage answered.
  const bool answer = browser->DeliverProcessMessage(ToUtf16(name), wide);
  if (handled)
    *handled = answer;
  return true;
}

bool RunPageCommand(int id, const std::string& command, std::string* reply) {
  CefRefPtr<BrowserHostImpl> browser = BrowserRegistry::Get().Find(id);
  std::string ignored;
  if (!browser || !ThreadRegistry::Get().CurrentlyOn(TID_UI))
    return false;
  // A caller that does not want the reply still gets the command run, with the text going to a
  // local string.
  return PageCommands::Run(browser, command, reply ? reply : &ignored);
}

std::vector<RequestRecord> Requests() {
  return RequestLog::Get().All();
}

void ClearRequests() {
  RequestLog::Get().Clear();
}

namespace {

// |action| on the browser, on the UI thread only (answers come back at once).
bool OnUiWithBrowser(int id, const std::function<void(CefRefPtr<BrowserHostImpl>)>& action) {
  CefRefPtr<BrowserHostImpl> browser = BrowserRegistry::Get().Find(id);
  if (!browser || !ThreadRegistry::Get().CurrentlyOn(TID_UI))
    return false;
  action(browser);
  return true;
}

// Fills an optional out parameter. The value is computed before the call, so the page event
// happens even when |out| is null. T is deduced from both arguments, so their types must match
// exactly.
template <class T>
void Answer(T* out, const T& value) {
  if (out)
    *out = value;
}

}  // namespace

bool SetFullscreen(int id, bool fullscreen) {
  return OnUiWithBrowser(id, [fullscreen](CefRefPtr<BrowserHostImpl> b) { PageEvents::SetFullscreen(b, fullscreen); });
}

bool NavigateSubFrame(int id, const std::string& frame_name, const std::string& url) {
  return OnUiWithBrowser(
      id, [&](CefRefPtr<BrowserHostImpl> b) { PageEvents::NavigateSubFrame(b, ToUtf16(frame_name), ToUtf16(url)); });
}

bool PrepareContextMenu(int id, int type_flags, std::vector<int>* command_ids) {
  return OnUiWithBrowser(
      id, [&](CefRefPtr<BrowserHostImpl> b) { Answer(command_ids, ContextMenuRunner::Prepare(b, type_flags)); });
}

bool ShowTooltip(int id, const std::string& text, bool* handled) {
  return OnUiWithBrowser(
      id, [&](CefRefPtr<BrowserHostImpl> b) { Answer(handled, PageEvents::ShowTooltip(b, ToUtf16(text))); });
}

bool SetStatusMessage(int id, const std::string& text) {
  return OnUiWithBrowser(id, [&](CefRefPtr<BrowserHostImpl> b) { PageEvents::SetStatus(b, ToUtf16(text)); });
}

bool LogConsoleMessage(int id, const std::string& message, const std::string& source, int line, bool* handled) {
  return OnUiWithBrowser(id, [&](CefRefPtr<BrowserHostImpl> b) {
    Answer(handled, PageEvents::LogConsoleMessage(b, ToUtf16(message), ToUtf16(source), line));
  });
}

std::vector<std::string> ConsoleOutput() {
  return PageEvents::ConsoleOutput();
}

bool DragEnter(int id, const ExternalDrag& drag, bool* cancelled) {
  return OnUiWithBrowser(id, [&](CefRefPtr<BrowserHostImpl> b) { Answer(cancelled, PageEvents::DragEnter(b, drag)); });
}

bool LoadPlugin(int id, const std::string& mime_type, const std::string& plugin_url, cef_plugin_policy_t* policy) {
  return OnUiWithBrowser(id, [&](CefRefPtr<BrowserHostImpl> b) {
    Answer(policy, PageEvents::LoadPlugin(b, ToUtf16(mime_type), ToUtf16(plugin_url)));
  });
}

bool RequestQuota(int id, const std::string& origin, long long new_size) {
  CefRefPtr<BrowserHostImpl> browser = BrowserRegistry::Get().Find(id);
  if (!browser)
    return false;
  // There is no UI-thread check here and no out parameter; the outcome is read separately through
  // QuotaAnswers.
  PageEvents::RequestQuota(browser, ToUtf16(origin), new_size);
  return true;
}

std::vector<QuotaAnswer> QuotaAnswers() {
  return PageEvents::QuotaAnswers();
}

bool CrashPage(int id) {
  return OnUiWithBrowser(id, [](CefRefPtr<BrowserHostImpl> b) { b->CrashPage(); });
}

bool TerminateRenderer(int id, cef_termination_status_t status) {
  return OnUiWithBrowser(id, [status](CefRefPtr<BrowserHostImpl> b) { PageEvents::TerminateRenderer(b, status); });
}

std::vector<std::string> ExecutedScripts(int id) {
  std::vector<std::string> scripts;
  // Read from the traces by id without asking the registry, so the browser need not be registered
  // any more.
  for (const std::wstring& script : BrowserTraces::Get().Scripts(id))
    scripts.push_back(ToUtf8(script));
  return scripts;
}

std::vector<ExternalLaunch> ExternalLaunches() {
  return Records::Get().ExternalLaunches();
}

void ClearExternalLaunches() {
  Records::Get().ClearExternalLaunches();
}

// Merges the counts of three sources into one map. Entries are assigned, not added up, so the
// names must differ between the sources, or a later one would replace an earlier one.
std::map<std::string, int> LiveCounts() {
  std::map<std::string, int> counts;
  counts["browser"] = LiveObjects::Count(ObjectKind::kBrowser);
  // Both loops run up to kCount, so a kind added before that marker is included without a change
  // here, provided the values stay contiguous from 0.
  for (int i = 0; i < static_cast<int>(BrowserObjectKind::kCount); ++i) {
    const auto kind = static_cast<BrowserObjectKind>(i);
    counts[BrowserObjects::Name(kind)] = BrowserObjects::Count(kind);
  }
  for (int i = 0; i < static_cast<int>(HeldKind::kCount); ++i) {
    const auto kind = static_cast<HeldKind>(i);
    counts[HeldReferences::Name(kind)] = HeldReferences::Count(kind);
  }
  return counts;
}

int LivePopupTargets() {
  engine::EngineHost* host = engine::EngineHost::Current();
  // -1 means that there is no engine host at all, which keeps it apart from a host that holds no
  // live popup targets.
  return host ? host->popups().CountLiveHeld() : -1;
}

// An empty |kind| asks for the sum over all kinds: counts of 1, 2 and 0 give 3. A misspelt kind
// yields 0, just like a known one with nothing alive, so a test that expects 0 cannot tell the two
// apart.
int LiveCount(const std::string& kind) {
  const std::map<std::string, int> counts = LiveCounts();
  if (kind.empty()) {
    int total = 0;
    for (const auto& entry : counts)
      total += entry.second;
    return total;
  }
  auto found = counts.find(kind);
  return found == counts.end() ? 0 : found->second;
}

int MoveOrResizeNotifications(int id) {
  CefRefPtr<BrowserHostImpl> browser = BrowserRegistry::Get().Find(id);
  // An unknown browser also gives 0, the same as one that has had no notifications.
  return browser ? browser->move_notifications() : 0;
}

std::vector<std::string> SentProcessMessages(int id) {
  return BrowserTraces::Get().Messages(id);
}

}  // namespace browser_test
}  // namespace cef_standin
