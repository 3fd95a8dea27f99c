/*
 * Saves a response whose body is already whole in memory. Start() gives the job its own copy of
 * the body and hands the download handler a callback; the answer arrives in Continue(), which
 * settles the path and then writes, renames and reports in one call. Cancel() can come in between,
 * during the dialog or a progress report, so it shares two flags with Continue(): continued_ tells
 * who must finish the job, and canceled_ stops the writing.
 */
#include "libcef/browser/download_job.h"

#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <atomic>

#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/download_callbacks.h"
#include "libcef/browser/download_file_name.h"
#include "libcef/task_queue.h"
#include "libcef/thread_registry.h"
#include "libcef/utf_conversion.h"

namespace cef_standin {

namespace {

std::atomic<uint32> g_next_download_id{1};
const wchar_t kPartialSuffix[] = L".crdownload";
// A body of 600 KiB goes out as 256, 256 and 88 KiB, with a report after each of the first two.
constexpr size_t kChunkSize = 256 * 1024;

bool IsDisplayable(const std::string& mime_type) {
  // A response that names no type counts as displayable. The compare() calls are prefix tests, and
  // a type shorter than the prefix simply does not match.
  if (mime_type.empty() || mime_type.compare(0, 5, "text/") == 0 || mime_type.compare(0, 6, "image/") == 0)
    return true;
  const char* const kShown[] = {"application/xhtml+xml", "application/xml", "application/json",
                                "application/javascript", "application/pdf"};
  for (const char* shown : kShown) {
    if (mime_type == shown)
      return true;
  }
  return false;
}

}  // namespace

bool DownloadJob::IsDownload(const net::HttpResponse& response) {
  // An error page is never saved, even when its headers say attachment: a 404 fails here before
  // they are read.
  if (response.error != 0 || response.status < 200 || response.status >= 300)
    return false;
  return DownloadFileName::IsAttachment(response.Header("Content-Disposition")) ||
         !IsDisplayable(response.MimeType());
}

bool DownloadJob::Start(CefRefPtr<BrowserHostImpl> browser, const net::HttpResponse& response,
                        const std::wstring& original_url) {
  const std::string disposition = response.Header("Content-Disposition");
  CefRefPtr<DownloadItemImpl> item = new DownloadItemImpl(
      g_next_download_id++, response.final_url, original_url,
      DownloadFileName::Suggest(disposition, response.final_url), disposition, response.MimeType(),
      static_cast<int64>(response.body.size()));
  CefRefPtr<DownloadJob> job = new DownloadJob(browser, item, response.body);
  CefRefPtr<CefDownloadHandler> handler = job->Handler();
  if (!handler)
    return false;
  handler->OnBeforeDownload(browser.get(), item.get(), item->GetSuggestedFileName(),
                            new BeforeDownloadCallbackImpl(job));
  return true;
}

DownloadJob::DownloadJob(CefRefPtr<BrowserHostImpl> browser, CefRefPtr<DownloadItemImpl> item,
                         const std::string& body)
    : browser_(browser), item_(item), body_(body) {}

CefRefPtr<CefDownloadHandler> DownloadJob::Handler() {
  CefRefPtr<CefClient> client = browser_->client();
  return client ? client->GetDownloadHandler() : nullptr;
}

std::wstring DownloadJob::DefaultFolder() {
  wchar_t profile[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, profile)))
    return L".";
  const std::wstring downloads = std::wstring(profile) + L"\\Downloads";
  CreateDirectoryW(downloads.c_str(), nullptr);  // may exist already
  return downloads;
}

void DownloadJob::Continue(const std::wstring& path, bool show_dialog) {
  // Only the first answer counts, and one that comes after Cancel() has finished the job is
  // ignored.
  if (continued_ || canceled_)
    return;
  continued_ = true;
  std::wstring target = path.empty() ? DefaultFolder() + L"\\" + item_->GetSuggestedFileName().ToWString() : path;
  if (show_dialog && !AskForPath(&target)) {
    Finish(DownloadItemImpl::State::kCanceled);
    return;
  }
  item_->SetFullPath(target);
  Update();
  if (!WriteFile(target)) {
    Finish(DownloadItemImpl::State::kCanceled);
    return;
  }
  Finish(DownloadItemImpl::State::kComplete);
}

bool DownloadJob::AskForPath(std::wstring* path) {
  std::wstring buffer = *path;
  // The dialog edits this buffer in place: it opens on the default name and needs room for a
  // longer path. c_str() below keeps only the text before the first null.
  buffer.resize(32768, L'\0');
  HWND window = browser_->window_handle();
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = window ? GetAncestor(window, GA_ROOT) : nullptr;
  dialog.lpstrFilter = L"All files (*.*)\0*.*\0";
  dialog.lpstrFile = &buffer[0];
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  // The overwrite prompt matters because the later move replaces an existing file without asking.
  dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (!GetSaveFileNameW(&dialog))
    return false;
  *path = buffer.c_str();
  return !path->empty();
}

// Writes under a temporary name beside the target, then moves it into
// place; progress is reported chunk by chunk.
bool DownloadJob::WriteFile(const std::wstring& path) {
  const std::wstring partial = path + kPartialSuffix;
  HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  bool ok = true;
  for (size_t written = 0; ok && written < body_.size() && !canceled_;) {
    const DWORD chunk = static_cast<DWORD>(std::min(kChunkSize, body_.size() - written));
    DWORD done = 0;
    ok = ::WriteFile(file, body_.data() + written, chunk, &done, nullptr) && done == chunk;
    written += done;
    item_->SetReceived(static_cast<int64>(written));
    // The last chunk is not reported here; Finish() reports it together with the end state.
    if (ok && written < body_.size())
      Update();
  }
  ok = ok && !canceled_ && FlushFileBuffers(file);
  // The file was opened without sharing, so it must be closed before it can be renamed or deleted.
  CloseHandle(file);
  if (ok) {
    item_->SetReceived(static_cast<int64>(body_.size()));
    ok = MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  }
  if (!ok)
    DeleteFileW(partial.c_str());
  return ok;
}

void DownloadJob::Cancel() {
  // Once Continue() has begun, only the flag is set and Continue() itself finishes the job;
  // finishing here too would report the end twice.
  if (item_->IsInProgress() && !canceled_) {
    canceled_ = true;
    if (!continued_)
      Finish(DownloadItemImpl::State::kCanceled);
  }
}

void DownloadJob::Update() {
  if (CefRefPtr<CefDownloadHandler> handler = Handler())
    handler->OnDownloadUpdated(browser_.get(), item_.get(), new DownloadItemCallbackImpl(this));
}

void DownloadJob::Finish(DownloadItemImpl::State state) {
  // The state changes first, so the report that follows already shows how the download ended.
  item_->SetState(state);
  body_.clear();
  Update();
}

}  // namespace cef_standin
