// The downloads of one browser's page: each one the engine begins becomes a
// DownloadJob (named and typed by the response that turned into it), the
// engine's progress goes to its job until it finishes, and the browser's
// close abandons those still running. UI thread.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_DOWNLOADS_PAGE_DOWNLOADS_H_
#define CEF_STANDIN_LIBCEF_BROWSER_DOWNLOADS_PAGE_DOWNLOADS_H_
#pragma once

#include <map>
#include <string>

#include "libcef/browser/downloads/download_job.h"
#include "libcef/net/http_types.h"

namespace cef_standin {

class PageDownloads {
 public:
  PageDownloads() = default;

  // A main-frame response that is a download: its headers name and type the download of
  // |url| that begins next.
  void OnResponse(const std::wstring& url, const net::HeaderList& headers);
  // The engine began saving |origin.url| as |origin.guid|: a job asks the client. False when
  // nobody asks (no handler): the engine's download is to be cancelled, as CEF drops it.
  bool Begin(CefRefPtr<BrowserHostImpl> browser, DownloadJob::Origin origin);
  // The engine's progress of |guid| ("inProgress", "completed", "canceled").
  void OnProgress(const std::string& guid, const std::string& state, long long received, long long total);
  // The download |guid| is stopped here: its job is forgotten.
  void Forget(const std::string& guid) { jobs_.erase(guid); }
  // The browser closes: every job stops, unreported.
  void AbandonAll();

 private:
  std::map<std::string, CefRefPtr<DownloadJob> > jobs_;  // by the engine's guid, until finished
  std::wstring response_url_;                            // the latest download response
  net::HeaderList response_headers_;

  PageDownloads(const PageDownloads&) = delete;
  PageDownloads& operator=(const PageDownloads&) = delete;
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_DOWNLOADS_PAGE_DOWNLOADS_H_
