// Downloads the engine saves for the page: each one the engine begins
// becomes a DownloadJob (the handler's say, the Save As dialog, the file put
// in place), its progress goes to the job, and the browser's close stops
// them. UI thread.
#include "libcef/browser/browser_host_impl.h"

#include <windows.h>

#include "libcef/common/utf_conversion.h"
#include "libcef/engine/download_folder.h"

namespace cef_standin {

void BrowserHostImpl::OnDownloadResponse(const engine::PageEvent& event) {
  download_response_ = event;  // its headers name and type the download that begins next
}

void BrowserHostImpl::OnDownloadBegan(const engine::PageEvent& event) {
  // A navigation that became a download ends its load here (a download link's may never stop).
  if (IsLoading() && !load_.committed && ToUtf16(event.url) == requested_url_)
    EndLoad();
  DownloadJob::Origin origin;
  origin.guid = event.request_id;
  origin.url = ToUtf16(event.url);
  origin.original_url = requested_url_.empty() ? origin.url : requested_url_;
  origin.engine_suggestion = ToUtf16(event.text);
  if (download_response_.url == event.url) {
    net::HttpResponse response;
    response.headers = download_response_.headers;
    origin.content_disposition = response.Header("Content-Disposition");
    origin.mime_type = response.MimeType();
  }
  download_response_ = engine::PageEvent(engine::PageEvent::Kind::kDownload);
  CefRefPtr<DownloadJob> job = DownloadJob::Start(this, origin);
  if (!job) {
    CancelEngineDownload(event.request_id);  // nobody to ask: dropped, as CEF drops it
    return;
  }
  if (!job->finished())
    downloads_[event.request_id] = job;
}

void BrowserHostImpl::OnDownloadProgress(const engine::PageEvent& event) {
  auto found = downloads_.find(event.request_id);
  if (found == downloads_.end()) {
    // Stopped here while the engine finished it: the whole file is nobody's.
    if (event.text == "completed")
      DeleteFileW(engine::DownloadFolder::FileOf(event.request_id).c_str());
    return;
  }
  CefRefPtr<DownloadJob> job = found->second;
  job->OnProgress(event.text, event.received, event.total);
  if (job->finished())
    downloads_.erase(event.request_id);
}

void BrowserHostImpl::CancelEngineDownload(const std::string& guid) {
  downloads_.erase(guid);
  if (page_)
    page_->CancelDownload(guid);
}

void BrowserHostImpl::AbandonDownloads() {
  std::map<std::string, CefRefPtr<DownloadJob> > jobs;
  jobs.swap(downloads_);
  for (auto& job : jobs)
    job.second->Abandon();
}

}  // namespace cef_standin
