/*
 * Follows a download that the engine is already saving and gives the file its final name. Two
 * things must both happen, in either order: the engine reports the file whole, and the handler's
 * answer settles a path. engine_ records the first and continued_ the second; whichever of
 * OnProgress() and Continue() comes later places the file. finished_ closes the job, and the entry
 * points test it before acting. The browser is looked up by id at each use, since it can close
 * while a job or its dialog is still open.
 */
#include "libcef/browser/downloads/download_job.h"

#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

#include <atomic>

#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/browser_registry.h"
#include "libcef/browser/downloads/download_callbacks.h"
#include "libcef/browser/downloads/download_file_name.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/engine/download_folder.h"

namespace cef_standin {

namespace {

// Atomic, so two downloads can't get the same id; the first gets 1.
std::atomic<uint32> g_next_download_id{1};
const wchar_t kPartialSuffix[] = L".crdownload";

bool IsDisplayable(const std::string& mime_type) {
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
  // Only a 2xx answer can be a download; a 404 marked as an attachment returns false.
  if (response.error != 0 || response.status < 200 || response.status >= 300)
    return false;
  return DownloadFileName::IsAttachment(response.Header("Content-Disposition")) || !IsDisplayable(response.MimeType());
}

CefRefPtr<DownloadJob> DownloadJob::Start(CefRefPtr<BrowserHostImpl> browser, const Origin& origin) {
  // The engine's name is cleaned like any other; one such as "..." comes out empty and falls back
  // to the headers and URL.
  std::wstring suggested = DownloadFileName::Clean(origin.engine_suggestion);
  if (suggested.empty())
    suggested = DownloadFileName::Suggest(origin.content_disposition, origin.url);
  // The size is -1, not known, until OnProgress() brings one.
  CefRefPtr<DownloadItemImpl> item = new DownloadItemImpl(g_next_download_id++, origin.url, origin.original_url,
                                                          suggested, origin.content_disposition, origin.mime_type, -1);
  CefRefPtr<DownloadJob> job = new DownloadJob(browser->GetIdentifier(), origin.guid, item);
  CefRefPtr<CefDownloadHandler> handler = job->Handler();
  if (!handler)
    return nullptr;
  handler->OnBeforeDownload(browser.get(), item.get(), item->GetSuggestedFileName(),
                            new BeforeDownloadCallbackImpl(job));
  return job;
}

DownloadJob::DownloadJob(int browser_id, const std::string& guid, CefRefPtr<DownloadItemImpl> item)
    : browser_id_(browser_id), guid_(guid), engine_file_(engine::DownloadFolder::FileOf(guid)), item_(item) {}

CefRefPtr<BrowserHostImpl> DownloadJob::Browser() {
  return BrowserRegistry::Get().Find(browser_id_);
}

CefRefPtr<CefDownloadHandler> DownloadJob::Handler() {
  CefRefPtr<BrowserHostImpl> browser = Browser();
  CefRefPtr<CefClient> client = browser ? browser->client() : nullptr;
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
  if (answered_ || finished_)
    return;
  // Set before the dialog opens, since its message loop can run other tasks and a second
  // Continue() must be turned away.
  answered_ = true;
  std::wstring target = path.empty() ? DefaultFolder() + L"\\" + item_->GetSuggestedFileName().ToWString() : path;
  // The engine goes on saving while the dialog is open, as a browser does.
  if (show_dialog && !AskForPath(&target)) {
    StopEngine();
    Finish(DownloadItemImpl::State::kCanceled);
    return;
  }
  if (finished_)
    return;  // the browser closed while the dialog was open
  // From here on OnProgress() may report and finish; before this it leaves both to Continue().
  continued_ = true;
  item_->SetFullPath(target);
  Update();  // under way to its path, however far the engine has got
  // The engine may have ended while the dialog was open; if it is still saving, OnProgress()
  // finishes the job later.
  if (engine_ == Engine::kFailed)
    Finish(DownloadItemImpl::State::kCanceled);
  else if (engine_ == Engine::kWhole)
    Finish(PlaceFile() ? DownloadItemImpl::State::kComplete : DownloadItemImpl::State::kCanceled);
}

bool DownloadJob::AskForPath(std::wstring* path) {
  std::wstring buffer = *path;
  buffer.resize(32768, L'\0');
  CefRefPtr<BrowserHostImpl> browser = Browser();
  HWND window = browser ? browser->window_handle() : nullptr;
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = window ? GetAncestor(window, GA_ROOT) : nullptr;
  dialog.lpstrFilter = L"All files (*.*)\0*.*\0";
  dialog.lpstrFile = &buffer[0];
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  browser = nullptr;  // the dialog's loop may see the browser close
  if (!GetSaveFileNameW(&dialog))
    return false;
  *path = buffer.c_str();
  return !path->empty();
}

void DownloadJob::Drop() {
  // After an answer the job runs on without the callback.
  if (answered_ || finished_)
    return;
  StopEngine();
  item_->SetState(DownloadItemImpl::State::kCanceled);
  finished_ = true;
}

void DownloadJob::Cancel() {
  if (finished_)
    return;
  StopEngine();
  Finish(DownloadItemImpl::State::kCanceled);
}

void DownloadJob::Abandon() {
  if (finished_)
    return;
  StopEngine();
  // State and flag are set directly, because Finish() would call the handler of a closing browser.
  item_->SetState(DownloadItemImpl::State::kCanceled);
  finished_ = true;
}

void DownloadJob::OnProgress(const std::string& state, int64 received, int64 total) {
  if (finished_)
    return;
  item_->SetProgress(received, total);
  if (state == "completed") {
    engine_ = Engine::kWhole;
    if (continued_)
      Finish(PlaceFile() ? DownloadItemImpl::State::kComplete : DownloadItemImpl::State::kCanceled);
  } else if (state == "canceled") {
    // Failed in the engine (a dropped connection ends so, after the engine's own retries).
    engine_ = Engine::kFailed;
    // Nothing usable is left of a failed transfer, even when no path is chosen yet; Continue()
    // sees kFailed and cancels.
    DeleteFileW(engine_file_.c_str());
    if (continued_)
      Finish(DownloadItemImpl::State::kCanceled);
  } else if (continued_) {
    // Reports wait for a path, so the handler hears of no progress before Continue().
    Update();
  }
}

// The engine's folder and the target are usually on one volume (a rename);
// otherwise the copy is made beside the target and renamed once whole.
bool DownloadJob::PlaceFile() {
  const std::wstring target = item_->GetFullPath().ToWString();
  if (engine_file_.empty() || target.empty())
    return false;
  // Fails across volumes, since MOVEFILE_COPY_ALLOWED is not given.
  if (MoveFileExW(engine_file_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  const std::wstring partial = target + kPartialSuffix;
  // The copy may take a while or break off, so it bears the partial name: D:\a.zip.crdownload
  // becomes D:\a.zip only when whole.
  const bool placed = CopyFileW(engine_file_.c_str(), partial.c_str(), FALSE) &&
                      MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!placed)
    DeleteFileW(partial.c_str());
  // Removed whether or not placing worked, so there is no second try.
  DeleteFileW(engine_file_.c_str());
  return placed;
}

void DownloadJob::StopEngine() {
  // Only a running transfer is cancelled; setting kFailed below keeps a second call from
  // cancelling again.
  if (engine_ == Engine::kSaving) {
    if (CefRefPtr<BrowserHostImpl> browser = Browser())
      browser->CancelEngineDownload(guid_);
  }
  engine_ = Engine::kFailed;
  // The engine removes its partial file when it cancels; a whole one is the runtime's to remove.
  DeleteFileW(engine_file_.c_str());
}

void DownloadJob::Update() {
  CefRefPtr<BrowserHostImpl> browser = Browser();
  CefRefPtr<CefDownloadHandler> handler = Handler();
  if (browser && handler)
    handler->OnDownloadUpdated(browser.get(), item_.get(), new DownloadItemCallbackImpl(this));
}

void DownloadJob::Finish(DownloadItemImpl::State state) {
  // Set before Update(), so a call back into the job from the handler finds it closed.
  finished_ = true;
  item_->SetState(state);
  Update();
}

}  // namespace cef_standin
