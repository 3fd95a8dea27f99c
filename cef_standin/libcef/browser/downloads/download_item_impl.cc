/*
 * Keeps one download's record so that the UI thread can change it while a handler reads it
 * elsewhere. Whatever changes after construction is read and written under one mutex; the rest is
 * fixed by the constructor. Each locking getter locks for itself, so two calls in a row may
 * straddle a change.
 */
#include "libcef/browser/downloads/download_item_impl.h"

namespace cef_standin {

DownloadItemImpl::DownloadItemImpl(uint32 id,
                                   const std::wstring& url,
                                   const std::wstring& original_url,
                                   const std::wstring& suggested_name,
                                   const std::string& content_disposition,
                                   const std::string& mime_type,
                                   int64 total_bytes)
    : id_(id),
      url_(url),
      original_url_(original_url),
      suggested_name_(suggested_name),
      content_disposition_(content_disposition),
      mime_type_(mime_type),
      total_bytes_(total_bytes) {
  start_time_.Now();
}

void DownloadItemImpl::SetFullPath(const std::wstring& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  full_path_ = path;
}

void DownloadItemImpl::SetProgress(int64 received, int64 total) {
  std::lock_guard<std::mutex> lock(mutex_);
  received_bytes_ = received;
  total_bytes_ = total;
}

int64 DownloadItemImpl::GetTotalBytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return total_bytes_;
}

void DownloadItemImpl::SetState(State state) {
  std::lock_guard<std::mutex> lock(mutex_);
  state_ = state;
  // Each end state stamps the time, so GetEndTime() means something only after the download has
  // ended.
  if (state != State::kInProgress)
    end_time_.Now();
}

bool DownloadItemImpl::IsInProgress() {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_ == State::kInProgress;
}

bool DownloadItemImpl::IsComplete() {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_ == State::kComplete;
}

bool DownloadItemImpl::IsCanceled() {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_ == State::kCanceled;
}

int DownloadItemImpl::GetPercentComplete() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Without a known size there is no share to give: -1 until the download completes, then 100.
  if (total_bytes_ <= 0)
    return state_ == State::kComplete ? 100 : -1;
  // Multiplied first, as integer division would otherwise give 0 up to the end: 512 of 2048 is
  // 51200 / 2048 = 25.
  return static_cast<int>(received_bytes_ * 100 / total_bytes_);
}

int64 DownloadItemImpl::GetReceivedBytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_bytes_;
}

CefTime DownloadItemImpl::GetEndTime() {
  std::lock_guard<std::mutex> lock(mutex_);
  return end_time_;
}

CefString DownloadItemImpl::GetFullPath() {
  std::lock_guard<std::mutex> lock(mutex_);
  return full_path_;
}

}  // namespace cef_standin
