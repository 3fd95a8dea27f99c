// Downloads: always through the Save As dialog, proposed in Documents; a notice when done.
#include "src/browser/app_context.h"
#include "src/browser/browser_client.h"

void BrowserClient::OnBeforeDownload(CefRefPtr<CefBrowser> /*browser*/,
                                     CefRefPtr<CefDownloadItem> /*download_item*/,
                                     const CefString& suggested_name,
                                     CefRefPtr<CefBeforeDownloadCallback> callback) {
  const std::string path = AppContext::Get()->DownloadPathFor(suggested_name.ToString());
  // The runtime holds the download until this call; `true` brings up the dialog, with the path as
  // its starting value.
  callback->Continue(path, true);
}

void BrowserClient::OnDownloadUpdated(CefRefPtr<CefBrowser> browser,
                                      CefRefPtr<CefDownloadItem> download_item,
                                      CefRefPtr<CefDownloadItemCallback> /*callback*/) {
  // Called repeatedly while a download progresses; a cancelled or failed one never gets past this
  // check and ends without a notice.
  if (!download_item->IsComplete())
    return;
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  if (!frame)
    return;
  // The page's own alert box shows the notice; the URL only names the script's source in error
  // reports.
  frame->ExecuteJavaScript("alert('下载完成');", frame->GetURL(), 0);
}
