#ifndef CEF_INCLUDE_CEF_DOWNLOAD_HANDLER_H_
#define CEF_INCLUDE_CEF_DOWNLOAD_HANDLER_H_
#pragma once

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_download_item.h"

/*--cef(source=library)--*/
class CefBeforeDownloadCallback : public virtual CefBase {
 public:
  // Go ahead, saving to |download_path| (empty: the suggested name in the
  // default folder); |show_dialog| shows the Save As dialog first.
  virtual void Continue(const CefString& download_path, bool show_dialog) = 0;
};

/*--cef(source=library)--*/
class CefDownloadItemCallback : public virtual CefBase {
 public:
  virtual void Cancel() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
};

// Called on the UI thread.
/*--cef(source=client)--*/
class CefDownloadHandler : public virtual CefBase {
 public:
  // The download is cancelled unless |callback| is continued.
  virtual void OnBeforeDownload(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefDownloadItem> download_item,
                                const CefString& suggested_name,
                                CefRefPtr<CefBeforeDownloadCallback> callback) = 0;

  virtual void OnDownloadUpdated(CefRefPtr<CefBrowser> browser,
                                 CefRefPtr<CefDownloadItem> download_item,
                                 CefRefPtr<CefDownloadItemCallback> callback) {}
};

#endif  // CEF_INCLUDE_CEF_DOWNLOAD_HANDLER_H_
