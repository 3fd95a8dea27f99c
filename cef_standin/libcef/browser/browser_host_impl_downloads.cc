// Downloads the engine saves for the page (PageDownloads): each one the
// engine begins becomes a DownloadJob (the handler's say, the Save As dialog,
// the file put in place), its progress goes to the job, and the browser's
// close stops them. UI thread.
#include "libcef/browser/browser_host_impl.h"

#include "libcef/common/utf_conversion.h"

namespace cef_standin {

void BrowserHostImpl::OnDownloadResponse(const engine::event::DownloadResponse& event) {
  downloads_.OnResponse(ToUtf16(event.url), event.headers);
}

void BrowserHostImpl::OnDownloadBegan(const engine::event::DownloadBegan& event) {
  // A navigation that became a download ends its load here (a download link's may never stop).
  if (IsLoading() && !load_.committed && ToUtf16(event.url) == requested_url_)
    EndLoad();
  DownloadJob::Origin origin;
  origin.guid = event.guid;
  origin.url = ToUtf16(event.url);
  origin.original_url = requested_url_.empty() ? origin.url : requested_url_;
  origin.engine_suggestion = ToUtf16(event.suggested_name);
  if (!downloads_.Begin(this, origin))
    CancelEngineDownload(event.guid);  // nobody to ask: dropped, as CEF drops it
}

void BrowserHostImpl::OnDownloadProgress(const engine::event::DownloadProgress& event) {
  downloads_.OnProgress(event.guid, event.state, event.received, event.total);
}

void BrowserHostImpl::CancelEngineDownload(const std::string& guid) {
  downloads_.Forget(guid);
  if (page_)
    page_->CancelDownload(guid);
}

}  // namespace cef_standin
