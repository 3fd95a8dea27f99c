/*
 * Implements a frame as a thin front for its browser: calls may come from different threads, and
 * the work is posted to the UI thread. Each call first takes its own reference through browser(),
 * which is null after Detach, and then quietly does nothing. The posted tasks capture that
 * reference and their own string copies, so they stay valid even if the frame is detached or
 * released before they run. The mutex guards only the browser reference and a sub-frame's URL; the
 * other fields are constant.
 */
#include "libcef/browser/frame_impl.h"

#include <atomic>

#include "libcef/browser/browser_host_impl.h"
#include "libcef/process/runtime_observer.h"

namespace cef_standin {

// The atomic increment gives simultaneous callers different values; the first one is 1.
int64 FrameImpl::NextIdentifier() {
  static std::atomic<int64> next{1};
  return next++;
}

FrameImpl::FrameImpl(CefRefPtr<BrowserHostImpl> browser,
                     int64 identifier,
                     const std::wstring& name,
                     CefRefPtr<CefFrame> parent)
    : identifier_(identifier), name_(name), parent_(parent), browser_(browser) {}

void FrameImpl::SetUrl(const std::wstring& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  url_ = url;
}

void FrameImpl::Detach() {
  // Declared before the lock on purpose: locals are destroyed in reverse order, so the mutex is
  // released before this reference is. Swapping the two lines would run a possible browser
  // destructor under the lock. A second Detach swaps null with null and is harmless.
  CefRefPtr<BrowserHostImpl> released;
  std::lock_guard<std::mutex> lock(mutex_);
  released.swap(browser_);  // the browser may go with this reference, outside the lock
}

// Returns a counted copy, so the caller's browser outlives a Detach on another thread. It takes
// the mutex itself, so callers must not already hold it.
CefRefPtr<BrowserHostImpl> FrameImpl::browser() {
  std::lock_guard<std::mutex> lock(mutex_);
  return browser_;
}

bool FrameImpl::IsValid() {
  return browser() != nullptr;
}

void FrameImpl::GetSource(CefRefPtr<CefStringVisitor> visitor) {
  GetText(visitor);  // the runtime keeps what it shows, not the markup
}

// The visitor is called later, on the UI thread, with the text as it is then; for a detached frame
// it is not called.
void FrameImpl::GetText(CefRefPtr<CefStringVisitor> visitor) {
  CefRefPtr<BrowserHostImpl> host = browser();
  if (!host || !visitor)
    return;
  host->RunOnUi([host, visitor] { visitor->Visit(host->CurrentState().text); });
}

void FrameImpl::LoadRequest(CefRefPtr<CefRequest> request) {
  if (request)
    LoadURL(request->GetURL());
}

void FrameImpl::LoadURL(const CefString& url) {
  CefRefPtr<BrowserHostImpl> host = browser();
  if (!host)
    return;
  const std::wstring target = url.ToWString();
  host->RunOnUi([host, target] { host->Navigate(target, BrowserHostImpl::LoadKind::kNormal); });
}

void FrameImpl::LoadString(const CefString& string_val, const CefString& url) {
  // Shown as a data: page of that markup, under |url|'s name.
  CefRefPtr<BrowserHostImpl> host = browser();
  if (!host)
    return;
  const std::wstring html = string_val.ToWString();
  const std::wstring address = url.ToWString();
  host->RunOnUi([host, html, address] { host->ShowMarkup(html, address); });
}

void FrameImpl::ExecuteJavaScript(const CefString& code, const CefString& script_url, int start_line) {
  CefRefPtr<BrowserHostImpl> host = browser();
  if (!host)
    return;
  const std::wstring script = code.ToWString();
  // The observer hears of the script on the caller's thread, before the task that runs it is
  // posted.
  if (RuntimeObserver* observer = RuntimeObserver::Get())
    observer->OnScriptExecuted(host->GetIdentifier(), script);
  host->RunOnUi([host, script] { host->ExecuteScript(script); });
}

// The browser is looked up when the command is issued, not when it runs, so a Detach in between
// does not cancel the edit.
void FrameImpl::Edit(std::function<void(CefRefPtr<BrowserHostImpl>)> edit) {
  CefRefPtr<BrowserHostImpl> host = browser();
  if (host)
    host->RunOnUi([host, edit] { edit(host); });
}

void FrameImpl::Undo() {
  Edit([](CefRefPtr<BrowserHostImpl> host) { host->EditInPage("undo"); });
}

void FrameImpl::Redo() {
  Edit([](CefRefPtr<BrowserHostImpl> host) { host->EditInPage("redo"); });
}

// Cut and Copy share one host operation that differs only in deleting the selection afterwards.
void FrameImpl::Cut() {
  Edit([](CefRefPtr<BrowserHostImpl> host) { host->CopySelection(/*then_delete=*/true); });
}

void FrameImpl::Copy() {
  Edit([](CefRefPtr<BrowserHostImpl> host) { host->CopySelection(/*then_delete=*/false); });
}

void FrameImpl::Paste() {
  Edit([](CefRefPtr<BrowserHostImpl> host) { host->PasteClipboard(); });
}

void FrameImpl::Delete() {
  Edit([](CefRefPtr<BrowserHostImpl> host) { host->EditInPage("delete"); });
}

void FrameImpl::SelectAll() {
  Edit([](CefRefPtr<BrowserHostImpl> host) { host->EditInPage("selectAll"); });
}

// A sub-frame answers from its stored URL, even after Detach; the main frame asks the browser and
// gives an empty string once detached. The lock is confined to the first branch because browser()
// locks the same mutex.
CefString FrameImpl::GetURL() {
  if (parent_) {
    std::lock_guard<std::mutex> lock(mutex_);
    return url_;
  }
  CefRefPtr<BrowserHostImpl> host = browser();
  return host ? CefString(host->CurrentState().url) : CefString();
}

CefRefPtr<CefBrowser> FrameImpl::GetBrowser() {
  return browser().get();
}

}  // namespace cef_standin
