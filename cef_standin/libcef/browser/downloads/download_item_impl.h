// The state of one download as the download handler sees it. The runtime
// changes it on the UI thread; readers may be anywhere.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_DOWNLOADS_DOWNLOAD_ITEM_IMPL_H_
#define CEF_STANDIN_LIBCEF_BROWSER_DOWNLOADS_DOWNLOAD_ITEM_IMPL_H_
#pragma once

#include <mutex>
#include <string>

#include "include/cef_download_item.h"
#include "libcef/browser/browser_objects.h"

namespace cef_standin {

// Setters are called by the job, getters by the handler's side. Getters written inline return
// constants or fields fixed at construction and take no lock; the others are defined with one.
class DownloadItemImpl : public CefDownloadItem {
 public:
  // Starts at kInProgress; the setter does not check the order of changes, so the job must not go
  // back from an end state.
  enum class State { kInProgress, kComplete, kCanceled };

  DownloadItemImpl(uint32 id,
                   const std::wstring& url,
                   const std::wstring& original_url,
                   const std::wstring& suggested_name,
                   const std::string& content_disposition,
                   const std::string& mime_type,
                   int64 total_bytes);

  // Called once the path is settled; until then GetFullPath() is empty.
  void SetFullPath(const std::wstring& path);
  // |total| < 0: not known.
  void SetProgress(int64 received, int64 total);
  void SetState(State state);

  bool IsValid() override { return true; }
  bool IsInProgress() override;
  bool IsComplete() override;
  bool IsCanceled() override;
  // Speed is not measured; 0 is returned throughout.
  int64 GetCurrentSpeed() override { return 0; }
  int GetPercentComplete() override;
  int64 GetTotalBytes() override;
  int64 GetReceivedBytes() override;
  CefTime GetStartTime() override { return start_time_; }
  CefTime GetEndTime() override;
  CefString GetFullPath() override;
  uint32 GetId() override { return id_; }
  CefString GetURL() override { return url_; }
  CefString GetOriginalUrl() override { return original_url_; }
  CefString GetSuggestedFileName() override { return suggested_name_; }
  CefString GetContentDisposition() override { return CefString(content_disposition_); }
  CefString GetMimeType() override { return CefString(mime_type_); }

 private:
  const uint32 id_;
  const std::wstring url_;
  const std::wstring original_url_;
  const std::wstring suggested_name_;
  const std::string content_disposition_;
  const std::string mime_type_;
  // Not const, since the constructor's body sets it, yet unchanged from then on.
  CefTime start_time_;
  // Guards state, byte counts, path and end time.
  std::mutex mutex_;
  State state_ = State::kInProgress;
  int64 received_bytes_ = 0;
  // No default: the constructor supplies it, and the job passes -1 until the engine reports a
  // size.
  int64 total_bytes_;
  std::wstring full_path_;
  CefTime end_time_;
  BrowserObjectCounter<BrowserObjectKind::kCallback> counter_;

  IMPLEMENT_REFCOUNTING(DownloadItemImpl);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_DOWNLOADS_DOWNLOAD_ITEM_IMPL_H_
