// Runs HTTP transactions on threads of their own, off the UI thread, and
// lets the caller walk away from one: WinHTTP's blocking calls cannot be
// interrupted reliably, so a cancelled fetch is abandoned (its thread ends
// by itself at the latest when the transaction times out) and its result
// is never delivered.
#ifndef CEF_STANDIN_LIBCEF_NET_HTTP_FETCHER_H_
#define CEF_STANDIN_LIBCEF_NET_HTTP_FETCHER_H_
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "libcef/net/cookie_store.h"
#include "libcef/net/http_types.h"

namespace cef_standin {
namespace net {

class HttpFetcher {
 public:
  typedef std::function<void(const HttpResponse& response, const std::vector<SentRequest>& sent)> DoneCallback;

  // |cookies| may be null: no cookies go out or are kept.
  explicit HttpFetcher(std::shared_ptr<CookieStore> cookies);
  // Cancels a fetch still running.
  ~HttpFetcher();

  // Starts the fetch; |done| runs once, on the fetch's own thread, unless
  // Cancel() came first. One fetch per object.
  void Start(const HttpRequest& request, DoneCallback done);

  // Start() and wait: the response, or ERR_ABORTED when cancelled from
  // another thread meanwhile. |sent| (may be null) gets each hop's request.
  HttpResponse Fetch(const HttpRequest& request, std::vector<SentRequest>* sent);

  // Any thread. After it the callback is not called any more (it may be
  // running right now on the fetch thread; Cancel waits for it to finish).
  void Cancel();

  // Fetch threads still running, abandoned ones included.
  static int RunningThreads();

 private:
  class State;

  std::shared_ptr<CookieStore> cookies_;
  std::shared_ptr<State> state_;

  HttpFetcher(const HttpFetcher&) = delete;
  HttpFetcher& operator=(const HttpFetcher&) = delete;
};

}  // namespace net
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_NET_HTTP_FETCHER_H_
