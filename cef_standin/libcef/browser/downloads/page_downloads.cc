/*
 * Matches engine downloads, known by guid, with their jobs, and lends each new one the headers of
 * the response just seen when the URLs agree. A job stays in the map until progress finds it
 * finished or all are abandoned.
 */
#include "libcef/browser/downloads/page_downloads.h"

#include <windows.h>

#include <utility>

#include "libcef/browser/browser_host_impl.h"
#include "libcef/engine/download_folder.h"

namespace cef_standin {

void PageDownloads::OnResponse(const std::wstring& url, const net::HeaderList& headers) {
  response_url_ = url;
  response_headers_ = headers;
}

bool PageDownloads::Begin(CefRefPtr<BrowserHostImpl> browser, DownloadJob::Origin origin) {
  if (origin.url == response_url_) {
    net::HttpResponse response;
    response.headers = response_headers_;
    origin.content_disposition = response.Header("Content-Disposition");
    origin.mime_type = response.MimeType();
  }
  // Headers serve one download only; a later one must not inherit them.
  response_url_.clear();
  response_headers_.clear();
  CefRefPtr<DownloadJob> job = DownloadJob::Start(browser, origin);
  if (!job)
    return false;
  if (!job->finished())
    jobs_[origin.guid] = job;
  return true;
}

void PageDownloads::OnProgress(const std::string& guid, const std::string& state, long long received, long long total) {
  auto found = jobs_.find(guid);
  if (found == jobs_.end()) {
    // Stopped here while the engine finished it: the whole file is nobody's.
    if (state == "completed")
      DeleteFileW(engine::DownloadFolder::FileOf(guid).c_str());
    return;
  }
  // Holds the job while the handler runs inside OnProgress(); the entry is erased by guid, as the
  // iterator may be stale by then.
  CefRefPtr<DownloadJob> job = found->second;
  job->OnProgress(state, received, total);
  if (job->finished())
    jobs_.erase(guid);
}

void PageDownloads::AbandonAll() {
  std::map<std::string, CefRefPtr<DownloadJob> > jobs;
  // Emptied first, so nothing done during Abandon() can disturb the loop.
  jobs.swap(jobs_);
  for (auto& job : jobs)
    job.second->Abandon();
}

}  // namespace cef_standin
