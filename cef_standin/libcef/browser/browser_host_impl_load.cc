// Main-frame loads: the engine fetches and navigates; each main-frame
// document request waits for OnBeforeBrowse, and the page's events become
// the load and display callbacks, on the UI thread, in the order CEF makes
// them: OnLoadingStateChange(true), OnLoadStart, OnAddressChange,
// OnTitleChange, OnLoadEnd(status) or OnLoadError, OnLoadingStateChange(false).
#include "libcef/browser/browser_host_impl.h"

#include "libcef/browser/downloads/download_job.h"
#include "libcef/browser/external_protocol.h"
#include "libcef/browser/frame_impl.h"
#include "libcef/browser/request_impl.h"
#include "libcef/common/base64.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/net/net_error_names.h"
#include "libcef/net/url.h"
#include "libcef/process/runtime_observer.h"
#include "libcef/process/scheme_classifier.h"
#include "libcef/process/timeline.h"

namespace cef_standin {

namespace {

CefRequest::HeaderMap ToHeaderMap(const engine::HeaderList& headers) {
  CefRequest::HeaderMap map;
  for (const auto& header : headers)
    map.insert(std::make_pair(CefString(header.first), CefString(header.second)));
  return map;
}

void LogRequest(int browser_id, const engine::event::DocumentRequested& event) {
  RuntimeObserver* observer = RuntimeObserver::Get();
  if (!observer)
    return;
  SentRequest request;
  request.browser_id = browser_id;
  request.url = event.url;
  request.method = event.method;
  request.headers = event.headers;
  observer->OnRequestSent(request);
}

cef_transition_type_t TransitionFor(BrowserHostImpl::LoadKind kind) {
  switch (kind) {
    case BrowserHostImpl::LoadKind::kNormal:
      return TT_EXPLICIT;
    case BrowserHostImpl::LoadKind::kReload:
    case BrowserHostImpl::LoadKind::kReloadIgnoreCache:
      return TT_RELOAD;
    case BrowserHostImpl::LoadKind::kHistory:
      return static_cast<cef_transition_type_t>(TT_EXPLICIT | TT_FORWARD_BACK_FLAG);
    case BrowserHostImpl::LoadKind::kPage:
      return TT_LINK;
  }
  return TT_EXPLICIT;
}

}  // namespace

void BrowserHostImpl::Navigate(const std::wstring& url_text, LoadKind kind) {
  if (close_.window_closing() || !window_ || url_text.empty())
    return;
  const net::Url url = net::Url::Parse(url_text);
  const std::wstring canonical = url.is_valid() ? url.CanonicalWithFragment() : url_text;
  if (url.is_valid() && !SchemeClassifier::ShownForApplication(url)) {
    OpenExternally(canonical);
    return;
  }
  if (!page_ && !ReopenCrashedPage())
    return;
  next_load_kind_ = kind;
  page_->Navigate(ToUtf8(canonical));
}

bool BrowserHostImpl::ReopenCrashedPage() {
  // A page whose renderer died is loaded again in a new page (of a new engine when the whole
  // engine died), as the real runtime does with a new renderer.
  if (page_ || !terminated_ || close_.window_closing() || !window_)
    return page_ != nullptr;
  OnScriptContextReleased(-1);  // the dead page's queries end with it
  load_ = PageLoad();
  close_.SetUnloadHandler(false);
  OpenEnginePage(nullptr);
  terminated_ = page_ == nullptr;  // no engine to make it (the engine itself is gone)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    page_gone_ = terminated_;
  }
  return page_ != nullptr;
}

void BrowserHostImpl::OpenExternally(const std::wstring& url) {
  CefRefPtr<RequestImpl> request = new RequestImpl();
  request->Set(url, L"GET", nullptr, CefRequest::HeaderMap());
  request->SetTransitionType(TT_LINK);
  request->SetReadOnly(true);
  if (CefRefPtr<CefRequestHandler> handler = RequestHandler()) {
    if (handler->OnBeforeBrowse(this, main_frame_.get(), request.get(), false))
      return;  // the application cancelled the navigation
  }
  if (close_.window_closing())
    return;  // closed from inside OnBeforeBrowse
  if (ExternalProtocol::Execute(this, url))
    return;  // the system's business; the page stays as it was
  if (CefRefPtr<CefLoadHandler> load = LoadHandler())
    load->OnLoadError(this, main_frame_.get(), ERR_UNKNOWN_URL_SCHEME, "ERR_UNKNOWN_URL_SCHEME", url);
}

void BrowserHostImpl::ShowMarkup(const std::wstring& html, const std::wstring& url) {
  if (close_.window_closing() || !page_)
    return;
  // Shown as a data: page of that markup, reported under |url|'s name.
  markup_url_ = url;
  markup_data_url_ = "data:text/html;charset=utf-8;base64," + EncodeBase64(ToUtf8(html));
  next_load_kind_ = LoadKind::kNormal;
  page_->Navigate(markup_data_url_);
}

void BrowserHostImpl::OnDocumentRequested(const engine::event::DocumentRequested& event) {
  LogRequest(id_, event);
  CefRefPtr<RequestImpl> request = new RequestImpl();
  request->Set(ToUtf16(event.url), ToUtf16(event.method), nullptr, ToHeaderMap(event.headers));
  request->SetTransitionType(TransitionFor(next_load_kind_));
  request->SetResourceType(RT_MAIN_FRAME);
  request->SetReadOnly(true);
  next_load_kind_ = LoadKind::kPage;  // until the runtime asks for another one
  bool cancel = false;
  if (CefRefPtr<CefRequestHandler> handler = RequestHandler())
    cancel = handler->OnBeforeBrowse(this, main_frame_.get(), request.get(), event.redirect);
  if (!page_)
    return;  // closed or gone from inside OnBeforeBrowse
  page_->AnswerDocumentRequest(event.request_id, !cancel && !close_.window_closing());
  if (Timeline::On())
    Timeline::Mark("browser " + std::to_string(id_) + " answered its document request");
  if (cancel)
    return;
  requested_url_ = ToUtf16(event.url);
  if (!IsLoading())
    SetLoading(true);
}

void BrowserHostImpl::OnCommitted(const engine::event::Committed& event) {
  std::wstring url = ToUtf16(event.url);
  if (!markup_data_url_.empty() && event.url == markup_data_url_)
    url = markup_url_;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    url_ = url;
  }
  main_frame_->SetUrl(url);
  CefRefPtr<CefDisplayHandler> display = DisplayHandler();
  if (event.same_document) {  // only the address changes
    if (display)
      display->OnAddressChange(this, main_frame_.get(), url);
    return;
  }
  if (!IsLoading())
    SetLoading(true);  // a load the engine did without asking (history, about:blank)
  if (Timeline::On())
    Timeline::Mark("browser " + std::to_string(id_) + " committed a document");
  load_ = PageLoad();
  load_.committed = true;
  load_.status = event.status;
  // What a response set is on disk by now: the commit waited for it (SavesCookiesFirst).
  if (CefRefPtr<CefLoadHandler> load = LoadHandler())
    load->OnLoadStart(this, main_frame_.get());
  if (display)
    display->OnAddressChange(this, main_frame_.get(), url);
}

void BrowserHostImpl::OnPageTitle(const std::string& title) {
  if (load_.error_page)
    return;                          // the engine's error page speaks for itself; the failed URL is the title
  const bool first = !load_.titled;  // a new document's title is told even when it is the same
  load_.titled = true;
  if (first || ToUtf16(title) != CurrentState().title)
    SetPageTitle(ToUtf16(title));
}

void BrowserHostImpl::OnLoadFailed(const engine::event::LoadFailed& event) {
  const int error = event.cancelled ? ERR_ABORTED : NetErrorNames::Code(event.error);
  const std::wstring name = ToUtf16(NetErrorNames::Name(error));
  const std::wstring url = requested_url_;
  load_ = PageLoad();
  load_.failed = true;
  if (error == ERR_ABORTED) {
    // Nothing to show: the page stays as it was.
    if (CefRefPtr<CefLoadHandler> load = LoadHandler())
      load->OnLoadError(this, main_frame_.get(), ERR_ABORTED, name, url);
    return;
  }
  // The error page has no title of its own: the failed URL stands for it.
  load_.error_page = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    url_ = url;
    title_ = url;
    text_ = name;
  }
  main_frame_->SetUrl(url);
  if (CefRefPtr<CefDisplayHandler> display = DisplayHandler()) {
    display->OnAddressChange(this, main_frame_.get(), url);
    display->OnTitleChange(this, url);
  }
  if (CefRefPtr<CefLoadHandler> load = LoadHandler())
    load->OnLoadError(this, main_frame_.get(), static_cast<cef_errorcode_t>(error), name, url);
}

void BrowserHostImpl::OnLoadStopped(const engine::event::LoadStopped& event) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    can_go_back_ = event.can_go_back;
    can_go_forward_ = event.can_go_forward;
    if (!load_.error_page)
      text_ = ToUtf16(event.text);
  }
  if (Timeline::On())
    Timeline::Mark("browser " + std::to_string(id_) + " stopped loading");
  if (load_.committed && !load_.failed) {
    const std::wstring url = CurrentState().url;
    if (!load_.titled && CurrentState().title != url)
      SetPageTitle(url);  // an untitled page goes by its address
    if (CefRefPtr<CefLoadHandler> load = LoadHandler())
      load->OnLoadEnd(this, main_frame_.get(), load_.status);
  }
  load_.committed = load_.failed = false;
  if (cookie_store_)
    cookie_store_->Save(false);
  if (IsLoading())
    EndLoad();
}

void BrowserHostImpl::EndLoad() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++loads_finished_;
  }
  SetLoading(false);
}

void BrowserHostImpl::SetLoading(bool loading) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    is_loading_ = loading;
  }
  if (CefRefPtr<CefLoadHandler> load = LoadHandler())
    load->OnLoadingStateChange(this, loading, CanGoBack(), CanGoForward());
  if (!loading && reload_pending_) {
    reload_pending_ = false;
    ReloadPage(reload_after_load_);
  }
}

bool BrowserHostImpl::IsLoading() {
  std::lock_guard<std::mutex> lock(mutex_);
  return is_loading_;
}

bool BrowserHostImpl::CanGoBack() {
  std::lock_guard<std::mutex> lock(mutex_);
  return can_go_back_;
}

bool BrowserHostImpl::CanGoForward() {
  std::lock_guard<std::mutex> lock(mutex_);
  return can_go_forward_;
}

void BrowserHostImpl::GoBack() {
  CefRefPtr<BrowserHostImpl> self = this;
  RunOnUi([self] { self->GoToHistoryOffset(-1); });
}

void BrowserHostImpl::GoForward() {
  CefRefPtr<BrowserHostImpl> self = this;
  RunOnUi([self] { self->GoToHistoryOffset(1); });
}

void BrowserHostImpl::GoToHistoryOffset(int offset) {
  if (!page_ || close_.window_closing())
    return;
  next_load_kind_ = LoadKind::kHistory;
  page_->GoToHistoryOffset(offset);
}

void BrowserHostImpl::Reload() {
  CefRefPtr<BrowserHostImpl> self = this;
  RunOnUi([self] { self->ReloadPage(LoadKind::kReload); });
}

void BrowserHostImpl::ReloadIgnoreCache() {
  CefRefPtr<BrowserHostImpl> self = this;
  RunOnUi([self] { self->ReloadPage(LoadKind::kReloadIgnoreCache); });
}

void BrowserHostImpl::ReloadPage(LoadKind kind) {
  if (!page_ && terminated_ && !close_.window_closing()) {
    std::wstring address;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      address = url_;
    }
    Navigate(address, kind);  // the crashed page's address, in a new renderer
    return;
  }
  if (!page_ || close_.window_closing())
    return;
  if (load_.error_page) {  // the failed address is tried again, not the engine's error page
    Navigate(requested_url_, kind);
    return;
  }
  // A load still on its way ends first (ERR_ABORTED), as when a person presses F5 again; the reload
  // follows its end: the engine drops one asked for while a load is still ending.
  if (IsLoading()) {
    reload_after_load_ = kind;
    reload_pending_ = true;
    page_->Stop();
    return;
  }
  next_load_kind_ = kind;
  page_->Reload(kind == LoadKind::kReloadIgnoreCache);
}

void BrowserHostImpl::StopLoad() {
  CefRefPtr<BrowserHostImpl> self = this;
  RunOnUi([self] {
    if (self->page_ && self->IsLoading())
      self->page_->Stop();
  });
}

}  // namespace cef_standin
