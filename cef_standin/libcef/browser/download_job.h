// One download: a response the page cannot show, or one sent as an
// attachment. Asks the download handler (OnBeforeDownload), shows the Save
// As dialog when asked to, writes the body beside the target under a
// temporary name and moves it into place once complete (nothing
// half-written ever carries the final name), and reports progress with
// OnDownloadUpdated. UI thread.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_DOWNLOAD_JOB_H_
#define CEF_STANDIN_LIBCEF_BROWSER_DOWNLOAD_JOB_H_
#pragma once

#include <string>

#include "include/cef_download_handler.h"
#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/download_item_impl.h"
#include "libcef/net/http_types.h"

namespace cef_standin {


class DownloadJob : public CefBase {
 public:
  // True when the response is to be saved rather than shown.
  static bool IsDownload(const net::HttpResponse& response);
  // Starts the download of |response|; false when there is no download
  // handler (the download is dropped, as CEF drops it).
  static bool Start(CefRefPtr<BrowserHostImpl> browser, const net::HttpResponse& response,
                    const std::wstring& original_url);

  // From the before-download callback.
  void Continue(const std::wstring& path, bool show_dialog);
  // From the item callback (any thread).
  void Cancel();

 private:
  DownloadJob(CefRefPtr<BrowserHostImpl> browser, CefRefPtr<DownloadItemImpl> item, const std::string& body);

  CefRefPtr<CefDownloadHandler> Handler();
  bool AskForPath(std::wstring* path);
  bool WriteFile(const std::wstring& path);
  void Update();
  void Finish(DownloadItemImpl::State state);
  static std::wstring DefaultFolder();

  CefRefPtr<BrowserHostImpl> browser_;
  CefRefPtr<DownloadItemImpl> item_;
  std::string body_;
  bool continued_ = false;
  bool canceled_ = false;

  IMPLEMENT_REFCOUNTING(DownloadJob);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_DOWNLOAD_JOB_H_
