// One download, saved by the engine as its bytes arrive (into the runtime's
// DownloadFolder, under its guid). Asks the download handler
// (OnBeforeDownload), shows the Save As dialog when asked to, reports the
// engine's progress with OnDownloadUpdated and, once the engine has the
// whole file and the person has chosen where it goes, moves it there: a
// transfer that failed or was cancelled never has a file under the final
// name. UI thread; the job finds its browser by id and holds nothing of it.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_DOWNLOADS_DOWNLOAD_JOB_H_
#define CEF_STANDIN_LIBCEF_BROWSER_DOWNLOADS_DOWNLOAD_JOB_H_
#pragma once

#include <string>

#include "include/cef_download_handler.h"
#include "libcef/browser/downloads/download_item_impl.h"
#include "libcef/net/http_types.h"

namespace cef_standin {

class BrowserHostImpl;

class DownloadJob : public CefBase {
 public:
  // What the engine said of a download when it began.
  struct Origin {
    std::string guid;
    std::wstring url;
    std::wstring original_url;
    std::wstring engine_suggestion;  // the engine's name for it; outside input like any name from the server
    std::string content_disposition;
    std::string mime_type;
  };

  // True when a main-frame response is to be saved rather than shown.
  static bool IsDownload(const net::HttpResponse& response);
  // Starts the download; null when the browser's client has no download
  // handler (the download is to be cancelled, as CEF drops it).
  static CefRefPtr<DownloadJob> Start(CefRefPtr<BrowserHostImpl> browser, const Origin& origin);

  // From the before-download callback.
  void Continue(const std::wstring& path, bool show_dialog);
  // The before-download callback went without an answer: stops, unreported.
  void Drop();
  // From the item callback.
  void Cancel();
  // The engine's progress: "inProgress", "completed" or "canceled".
  void OnProgress(const std::string& state, int64 received, int64 total);
  // The browser is closing: stops, unreported.
  void Abandon();
  bool finished() const { return finished_; }

 private:
  enum class Engine { kSaving, kWhole, kFailed };

  DownloadJob(int browser_id, const std::string& guid, CefRefPtr<DownloadItemImpl> item);

  CefRefPtr<BrowserHostImpl> Browser();
  CefRefPtr<CefDownloadHandler> Handler();
  bool AskForPath(std::wstring* path);
  // Moves the engine's whole file to the chosen path (or fails, leaving nothing there).
  bool PlaceFile();
  // Stops the engine's download and removes what it wrote.
  void StopEngine();
  void Update();
  void Finish(DownloadItemImpl::State state);
  static std::wstring DefaultFolder();

  const int browser_id_;
  const std::string guid_;
  const std::wstring engine_file_;
  CefRefPtr<DownloadItemImpl> item_;
  Engine engine_ = Engine::kSaving;
  bool continued_ = false;  // a path is chosen (after the dialog, when there was one)
  bool answered_ = false;   // the handler continued
  bool finished_ = false;

  IMPLEMENT_REFCOUNTING(DownloadJob);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_DOWNLOADS_DOWNLOAD_JOB_H_
