// Fetches an http:// or https:// URL with WinHTTP, blocking the calling
// thread (never the UI thread). Redirects are followed here, one request
// per hop, so that every hop carries and stores cookies through the
// fetcher's cookie store and is reported. Failures come back as
// cef_errorcode_t values in HttpResponse::error.
#ifndef CEF_STANDIN_LIBCEF_NET_HTTP_FETCHER_H_
#define CEF_STANDIN_LIBCEF_NET_HTTP_FETCHER_H_
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libcef/net/cookie_store.h"
#include "libcef/net/http_types.h"
#include "libcef/net/url.h"

namespace cef_standin {
namespace net {

class HttpFetcher {
 public:
  // The user agent of the runtime's requests.
  static const wchar_t kUserAgent[];
  // Bodies larger than this end the fetch with ERR_FILE_TOO_BIG.
  static constexpr size_t kMaxBodySize = 64 * 1024 * 1024;

  // |cookies| may be null: no cookies go out or are kept.
  explicit HttpFetcher(std::shared_ptr<CookieStore> cookies);
  ~HttpFetcher();

  // |sent| (may be null) receives each request as it went out.
  HttpResponse Fetch(const HttpRequest& request, std::vector<SentRequest>* sent);

  // Any thread: the fetch running now (or the next one) ends with ERR_ABORTED.
  void Cancel();

  // The cef_errorcode_t value for a WinHTTP error.
  static int ErrorFromWinHttp(DWORD error);

 private:
  // One request; false when the fetch must stop (response->error is set).
  bool FetchOnce(const Url& url, const std::string& method, const HttpRequest& request,
                 HttpResponse* response, SentRequest* sent);
  HINTERNET OpenRequest(HINTERNET connection, const Url& url, const std::string& method,
                        unsigned long timeout_ms);
  void AddHeaders(HINTERNET handle, const HeaderList& headers);
  bool ReadResponseHead(HINTERNET handle, const Url& url, HttpResponse* response);
  bool ReadBody(HINTERNET handle, HttpResponse* response);
  // Registers the request handle so Cancel can close it; false when cancelled.
  bool TrackRequest(HINTERNET handle);
  void ReleaseRequest(HINTERNET handle);
  // Set |error| (ERR_ABORTED once cancelled); false, to end the fetch.
  bool Failed(HttpResponse* response, int error);
  HttpResponse WithError(HttpResponse* response, int error);
  bool IsCancelled();

  std::shared_ptr<CookieStore> cookies_;
  HINTERNET session_ = nullptr;
  std::mutex mutex_;
  HINTERNET current_request_ = nullptr;
  bool cancelled_ = false;

  HttpFetcher(const HttpFetcher&) = delete;
  HttpFetcher& operator=(const HttpFetcher&) = delete;
};

}  // namespace net
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_NET_HTTP_FETCHER_H_
