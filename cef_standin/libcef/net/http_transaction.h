// One fetch of an http:// or https:// URL with WinHTTP, blocking the
// calling thread until it ends or times out. Redirects are followed here,
// one request per hop, so that every hop carries and stores cookies through
// the cookie store and is reported. Failures come back as cef_errorcode_t
// values in HttpResponse::error.
#ifndef CEF_STANDIN_LIBCEF_NET_HTTP_TRANSACTION_H_
#define CEF_STANDIN_LIBCEF_NET_HTTP_TRANSACTION_H_
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <memory>
#include <string>
#include <vector>

#include "libcef/net/cookie_store.h"
#include "libcef/net/http_types.h"
#include "libcef/net/url.h"

namespace cef_standin {
namespace net {

class HttpTransaction {
 public:
  // The user agent of the runtime's requests.
  static const wchar_t kUserAgent[];
  // Bodies larger than this end the fetch with ERR_FILE_TOO_BIG.
  static constexpr size_t kMaxBodySize = 64 * 1024 * 1024;

  // |cookies| may be null: no cookies go out or are kept.
  explicit HttpTransaction(std::shared_ptr<CookieStore> cookies);
  ~HttpTransaction();

  // |sent| (may be null) receives each request as it went out.
  HttpResponse Fetch(const HttpRequest& request, std::vector<SentRequest>* sent);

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
  // Sets |error|; false, to end the fetch.
  bool Failed(HttpResponse* response, int error);
  HttpResponse WithError(HttpResponse* response, int error);

  std::shared_ptr<CookieStore> cookies_;
  HINTERNET session_ = nullptr;

  HttpTransaction(const HttpTransaction&) = delete;
  HttpTransaction& operator=(const HttpTransaction&) = delete;
};

}  // namespace net
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_NET_HTTP_TRANSACTION_H_
