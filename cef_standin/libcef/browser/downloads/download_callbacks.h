// The callbacks a download handler answers through: Continue of the
// before-download callback (counts once; released unanswered, the download
// stops) and Cancel of the item callback.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_DOWNLOADS_DOWNLOAD_CALLBACKS_H_
#define CEF_STANDIN_LIBCEF_BROWSER_DOWNLOADS_DOWNLOAD_CALLBACKS_H_
#pragma once

#include <mutex>

#include "include/cef_download_handler.h"
#include "libcef/browser/browser_objects.h"
#include "libcef/browser/downloads/download_job.h"

namespace cef_standin {

class BeforeDownloadCallbackImpl : public CefBeforeDownloadCallback {
 public:
  explicit BeforeDownloadCallbackImpl(CefRefPtr<DownloadJob> job) : job_(job) {}
  // Released unanswered: the download stops.
  ~BeforeDownloadCallbackImpl() override;
  void Continue(const CefString& download_path, bool show_dialog) override;

 private:
  std::mutex mutex_;
  CefRefPtr<DownloadJob> job_;
  BrowserObjectCounter<BrowserObjectKind::kCallback> counter_;
  IMPLEMENT_REFCOUNTING(BeforeDownloadCallbackImpl);
};

class DownloadItemCallbackImpl : public CefDownloadItemCallback {
 public:
  explicit DownloadItemCallbackImpl(CefRefPtr<DownloadJob> job) : job_(job) {}
  void Cancel() override;
  void Pause() override {}
  void Resume() override {}

 private:
  CefRefPtr<DownloadJob> job_;
  BrowserObjectCounter<BrowserObjectKind::kCallback> counter_;
  IMPLEMENT_REFCOUNTING(DownloadItemCallbackImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_DOWNLOADS_DOWNLOAD_CALLBACKS_H_
