// The browser's page in the engine: opened with the window, fed the
// documents the browser loads, painted into the window, given the window's
// size and input, and closed with the browser. Engine events arrive on the
// connection's thread and are handled here on the UI thread.
#include "libcef/browser/browser_host_impl.h"

#include "libcef/browser/browser_registry.h"
#include "libcef/engine/engine_host.h"
#include "libcef/engine/input_events.h"
#include "libcef/engine/page_frame.h"
#include "libcef/task_queue.h"
#include "libcef/thread_registry.h"
#include "libcef/utf_conversion.h"

namespace cef_standin {

namespace {

bool IsHttpUrl(const std::string& url) {
  return url.compare(0, 7, "http://") == 0 || url.compare(0, 8, "https://") == 0;
}

}  // namespace

void BrowserHostImpl::OpenEnginePage() {
  RECT client = {0, 0, 0, 0};
  GetClientRect(window_->hwnd(), &client);
  const int id = id_;
  // The sink finds the browser by its id, so the page holds nothing of it.
  page_ =
      engine::EnginePage::Open(client.right, client.bottom, BackgroundColor(), [id](const engine::PageEvent& event) {
        ThreadRegistry::Get().Post(TID_UI, new FunctionTask([id, event] {
                                     if (CefRefPtr<BrowserHostImpl> browser = BrowserRegistry::Get().Find(id))
                                       browser->OnEngineEvent(event);
                                   }),
                                   0);
      });
}

void BrowserHostImpl::CloseEnginePage() {
  if (page_)
    page_->Close();
  page_.reset();
}

void BrowserHostImpl::OnEngineEvent(const engine::PageEvent& event) {
  if (close_state_ == CloseState::kClosed)
    return;
  switch (event.kind) {
    case engine::PageEvent::Kind::kFrame:
      if (window_)
        window_->SetFrame(event.frame);
      break;
    case engine::PageEvent::Kind::kTitle:
      if (ToUtf16(event.text) != ToUtf16(Info().title))
        SetPageTitle(ToUtf16(event.text));
      break;
    case engine::PageEvent::Kind::kTerminated:
      ReportTerminated();
      break;
    case engine::PageEvent::Kind::kDocumentRequested:
      StartLoad(ToUtf16(event.url), LoadKind::kNormal, {{"Accept", "text/html,*/*"}}, event.method, event.body);
      break;
    case engine::PageEvent::Kind::kExternalNavigation:
      StartLoad(ToUtf16(event.url), LoadKind::kNormal, {});
      break;
    case engine::PageEvent::Kind::kDialog:
      OnPageDialog(event);
      break;
    case engine::PageEvent::Kind::kUnloadAgreed:
      OnUnloadAgreed();
      break;
    case engine::PageEvent::Kind::kMainFrameNavigated:
      ResetDialogs();
      break;
    case engine::PageEvent::Kind::kRegions:
      OnPageRegions(event.text);
      break;
    case engine::PageEvent::Kind::kLocationRequested:
      OnLocationRequested(event);
      break;
  }
}

void BrowserHostImpl::ExecuteScript(const std::wstring& script) {
  if (page_)
    page_->Evaluate(ToUtf8(script));
}

void BrowserHostImpl::ShowInEngine(const LoadResult& result) {
  if (!page_)
    return;
  const std::string url = ToUtf8(result.url);
  if (result.response.body.empty() && !IsHttpUrl(url)) {
    page_->Navigate(url);  // about:blank, data: URLs
    return;
  }
  engine::ServedDocument document;
  document.status = result.status > 0 ? result.status : 200;
  document.body = result.response.body;
  const std::string type = result.response.Header("Content-Type");
  document.headers.emplace_back("Content-Type", type.empty() ? "text/html" : type);
  if (IsHttpUrl(url))
    page_->Show(url, document);
  else  // markup under a name the engine cannot be asked for: shown as what it is
    page_->Navigate("data:" + document.headers[0].second + ";base64," + engine::EncodeBase64(document.body));
}

void BrowserHostImpl::OnPageWindowResized(int width, int height) {
  if (page_)
    page_->Resize(width, height);
}

void BrowserHostImpl::OnMouseMessage(UINT message, WPARAM wparam, POINT point) {
  engine::Json event;
  if (page_ && engine::InputEvents::Mouse(message, wparam, point, &event))
    page_->DispatchMouse(event);
}

void BrowserHostImpl::ForwardKeyToPage(const MSG& message) {
  engine::Json event;
  if (page_ && engine::InputEvents::Key(message, &event))
    page_->DispatchKey(event);
}

void BrowserHostImpl::ReportTerminated() {
  if (terminated_ || close_state_ == CloseState::kClosed)
    return;
  terminated_ = true;
  CloseEnginePage();
  ResetDialogs();
  if (CefRefPtr<CefRequestHandler> handler = RequestHandler())
    handler->OnRenderProcessTerminated(this, TS_PROCESS_CRASHED);
  if (unload_pending_ && close_state_ == CloseState::kNone)
    ContinueClose();  // a page that is gone cannot object
}

}  // namespace cef_standin
