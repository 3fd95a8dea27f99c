// Main-frame loads: the request handler's say, the fetch off the UI
// thread, and the load and display callbacks in the order CEF makes them.
#include "libcef/browser/browser_host_impl.h"

#include "libcef/browser/data_url.h"
#include "libcef/browser/download_job.h"
#include "libcef/browser/external_protocol.h"
#include "libcef/browser/frame_impl.h"
#include "libcef/browser/net_error_names.h"
#include "libcef/browser/request_impl.h"
#include "libcef/browser/request_log.h"
#include "libcef/net/url.h"
#include "libcef/task_queue.h"
#include "libcef/thread_registry.h"
#include "libcef/utf_conversion.h"

namespace cef_standin {

namespace {

const char kAcceptHeader[] = "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,*/*;q=0.8";

CefRequest::HeaderMap ToHeaderMap(const net::HeaderList& headers) {
  CefRequest::HeaderMap map;
  for (const auto& header : headers)
    map.insert(std::make_pair(CefString(header.first), CefString(header.second)));
  return map;
}

void LogSentRequests(int browser_id, const std::vector<net::SentRequest>& sent) {
  for (const net::SentRequest& request : sent) {
    browser_test::RequestRecord record;
    record.browser_id = browser_id;
    record.url = ToUtf8(request.url);
    record.method = request.method;
    record.headers = request.headers;
    RequestLog::Get().Add(record);
  }
}

bool IsAboutBlank(const net::Url& url) {
  return url.scheme() == L"about" && url.path() == L"blank";
}

}  // namespace

void BrowserHostImpl::Navigate(const std::wstring& url, LoadKind kind) {
  net::HeaderList headers = {{"Accept", kAcceptHeader}};
  if (kind == LoadKind::kReloadIgnoreCache) {
    headers.emplace_back("Cache-Control", "no-cache");
    headers.emplace_back("Pragma", "no-cache");
  }
  StartLoad(url, kind, headers);
}

void BrowserHostImpl::StartLoad(const std::wstring& url_text,
                                LoadKind kind,
                                const net::HeaderList& headers,
                                const std::string& method,
                                const std::string& body) {
  if (close_state_ != CloseState::kNone || !window_ || url_text.empty())
    return;
  const net::Url url = net::Url::Parse(url_text);
  const std::wstring canonical = url.is_valid() ? url.CanonicalWithFragment() : url_text;
  CefRefPtr<RequestImpl> request = new RequestImpl();
  request->Set(canonical, ToUtf16(method), nullptr, ToHeaderMap(headers));
  request->SetTransitionType(kind == LoadKind::kNormal ? TT_EXPLICIT : TT_RELOAD);
  request->SetReadOnly(true);
  if (CefRefPtr<CefRequestHandler> handler = RequestHandler()) {
    if (handler->OnBeforeBrowse(this, main_frame_.get(), request.get(), false))
      return;  // the application cancelled the navigation
  }
  if (close_state_ != CloseState::kNone)
    return;  // closed from inside OnBeforeBrowse
  if (url.is_valid() && !ExternalProtocol::IsHandledInternally(url) && ExternalProtocol::Execute(this, canonical))
    return;  // the system's business; the page stays as it was
  CancelLoad();
  const int serial = ++load_serial_;
  auth_attempts_ = 0;
  SetLoading(true);
  LoadResult result;
  result.url = canonical;
  if (url.is_valid() && url.IsHttp()) {
    StartHttpLoad(canonical, headers, method, body, serial);
    return;
  }
  if (url.is_valid() && IsAboutBlank(url)) {
    result.document.has_title = false;
  } else if (url.is_valid() && url.scheme() == L"data") {
    if (!DataUrl::Decode(url_text, &result.document))
      result.error = ERR_INVALID_URL;
  } else {
    result.error = url.is_valid() ? ERR_UNKNOWN_URL_SCHEME : ERR_INVALID_URL;
  }
  FinishLoadLater(serial, result);
}

void BrowserHostImpl::ShowMarkup(const std::wstring& html, const std::wstring& url) {
  if (close_state_ != CloseState::kNone || !window_)
    return;
  CancelLoad();
  const int serial = ++load_serial_;
  SetLoading(true);
  LoadResult result;
  result.url = url;
  result.document = net::HtmlReader::Read(ToUtf8(html), "utf-8");
  result.response.body = ToUtf8(html);
  result.response.headers = {{"Content-Type", "text/html; charset=utf-8"}};
  FinishLoadLater(serial, result);
}

void BrowserHostImpl::StartHttpLoad(const std::wstring& url,
                                    const net::HeaderList& headers,
                                    const std::string& method,
                                    const std::string& body,
                                    int serial) {
  last_request_url_ = url;
  last_request_headers_ = headers;
  last_request_method_ = method;
  last_request_body_ = body;
  net::HttpRequest request;
  request.url = url;
  request.method = method;
  request.headers = headers;
  request.body = body;
  fetcher_.reset(new net::HttpFetcher(cookie_store_));
  CefRefPtr<BrowserHostImpl> self = this;
  const int browser_id = id_;
  fetcher_->Start(request, [self, browser_id, serial, request](const net::HttpResponse& response,
                                                               const std::vector<net::SentRequest>& sent) {
    LogSentRequests(browser_id, sent);
    LoadResult result;
    result.requested_url = request.url;
    result.error = response.error;
    result.status = response.status;
    result.url = response.final_url;
    result.response = response;
    if (response.error == 0)
      result.document = net::HtmlReader::Read(response.body, response.Charset());
    self->FinishLoadLater(serial, result);
  });
}

void BrowserHostImpl::FinishLoadLater(int serial, const LoadResult& result) {
  CefRefPtr<BrowserHostImpl> self = this;
  ThreadRegistry::Get().Post(TID_UI, new FunctionTask([self, serial, result] { self->OnLoadFinished(serial, result); }),
                             0);
}

void BrowserHostImpl::OnLoadFinished(int serial, const LoadResult& result) {
  if (serial != load_serial_ || close_state_ != CloseState::kNone || !window_)
    return;  // a later load replaced this one, or the browser is closing
  fetcher_.reset();
  if (result.error == 0 && result.status == 401 && AskForCredentials(serial, result))
    return;  // goes on when the handler answers
  if (result.error != 0)
    ReportLoadError(result);
  else if (DownloadJob::IsDownload(result.response))
    DownloadJob::Start(this, result.response, result.requested_url);  // the page stays as it was
  else
    CommitPage(result);
  EndLoad(serial);
}

void BrowserHostImpl::EndLoad(int serial) {
  if (serial != load_serial_)
    return;  // a handler started another load meanwhile
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++loads_finished_;
  }
  SetLoading(false);
}

void BrowserHostImpl::CommitPage(const LoadResult& result) {
  const std::wstring title = result.document.has_title ? result.document.title : result.url;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    url_ = result.url;
    title_ = title;
    text_ = result.document.text;
  }
  if (history_index_ < 0 || history_[history_index_] != result.url) {
    history_.resize(history_index_ + 1);
    history_.push_back(result.url);
    history_index_ = static_cast<int>(history_.size()) - 1;
  }
  ShowInEngine(result);
  CefRefPtr<CefLoadHandler> load = LoadHandler();
  CefRefPtr<CefDisplayHandler> display = DisplayHandler();
  if (load)
    load->OnLoadStart(this, main_frame_.get());
  if (display) {
    display->OnAddressChange(this, main_frame_.get(), result.url);
    display->OnTitleChange(this, title);
  }
  if (load)
    load->OnLoadEnd(this, main_frame_.get(), result.status);
}

void BrowserHostImpl::ReportLoadError(const LoadResult& result) {
  const std::wstring error_name = ToUtf16(NetErrorNames::Name(result.error));
  if (result.error == ERR_UNKNOWN_URL_SCHEME || result.error == ERR_ABORTED) {
    // Nothing to show: the page stays as it was.
    if (CefRefPtr<CefLoadHandler> load = LoadHandler())
      load->OnLoadError(this, main_frame_.get(), static_cast<cef_errorcode_t>(result.error), error_name, result.url);
    return;
  }
  // The error page has no title of its own: the failed URL stands for it.
  {
    std::lock_guard<std::mutex> lock(mutex_);
    url_ = result.url;
    title_ = result.url;
    text_ = error_name;
  }
  if (CefRefPtr<CefDisplayHandler> display = DisplayHandler()) {
    display->OnAddressChange(this, main_frame_.get(), result.url);
    display->OnTitleChange(this, result.url);
  }
  if (CefRefPtr<CefLoadHandler> load = LoadHandler())
    load->OnLoadError(this, main_frame_.get(), static_cast<cef_errorcode_t>(result.error), error_name, result.url);
}

void BrowserHostImpl::SetLoading(bool loading) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    is_loading_ = loading;
  }
  if (CefRefPtr<CefLoadHandler> load = LoadHandler())
    load->OnLoadingStateChange(this, loading, CanGoBack(), CanGoForward());
}

void BrowserHostImpl::CancelLoad() {
  if (fetcher_)
    fetcher_->Cancel();
  fetcher_.reset();
}

bool BrowserHostImpl::IsLoading() {
  std::lock_guard<std::mutex> lock(mutex_);
  return is_loading_;
}

bool BrowserHostImpl::CanGoBack() {
  return history_index_ > 0;
}

bool BrowserHostImpl::CanGoForward() {
  return history_index_ >= 0 && history_index_ + 1 < static_cast<int>(history_.size());
}

void BrowserHostImpl::GoBack() {
  CefRefPtr<BrowserHostImpl> self = this;
  RunOnUi([self] {
    if (self->CanGoBack())
      self->Navigate(self->history_[--self->history_index_], LoadKind::kHistory);
  });
}

void BrowserHostImpl::GoForward() {
  CefRefPtr<BrowserHostImpl> self = this;
  RunOnUi([self] {
    if (self->CanGoForward())
      self->Navigate(self->history_[++self->history_index_], LoadKind::kHistory);
  });
}

void BrowserHostImpl::Reload() {
  CefRefPtr<BrowserHostImpl> self = this;
  RunOnUi([self] { self->Navigate(ToUtf16(self->Info().url), LoadKind::kReload); });
}

void BrowserHostImpl::ReloadIgnoreCache() {
  CefRefPtr<BrowserHostImpl> self = this;
  RunOnUi([self] { self->Navigate(ToUtf16(self->Info().url), LoadKind::kReloadIgnoreCache); });
}

void BrowserHostImpl::StopLoad() {
  CefRefPtr<BrowserHostImpl> self = this;
  RunOnUi([self] {
    if (!self->IsLoading())
      return;
    self->CancelLoad();
    ++self->load_serial_;
    self->SetLoading(false);
  });
}

}  // namespace cef_standin
