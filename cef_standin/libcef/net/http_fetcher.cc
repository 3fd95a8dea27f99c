/*
 * Runs each fetch on a detached thread and passes its result back through a State object that the
 * fetcher and the thread share. The thread holds copies and shared pointers, not the fetcher
 * itself, so the fetcher may be destroyed while the thread is still busy. Delivery and
 * cancellation take the same lock, and whichever comes first decides whether the callback runs.
 * The blocking Fetch() is built on Start() plus a hook that wakes the waiting caller on Cancel().
 */
#include "libcef/net/http_fetcher.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "include/internal/cef_types.h"
#include "libcef/net/http_transaction.h"

namespace cef_standin {
namespace net {

namespace {

std::atomic<int> g_running_threads{0};

}  // namespace

// Shared by the fetcher and its thread; whoever goes last frees it.
class HttpFetcher::State {
 public:
  explicit State(DoneCallback done) : done_(std::move(done)) {}

  // Fetch thread: delivers unless cancelled. Holding the lock while the
  // callback runs lets Cancel() wait until a running delivery is over.
  void Deliver(const HttpResponse& response, const std::vector<SentRequest>& sent) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!cancelled_ && done_)
      done_(response, sent);
    // Dropping the callback also releases what it captured, even when it was not called.
    done_ = nullptr;
  }

  void Cancel() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    cancelled_ = true;
    done_ = nullptr;
    if (cancel_hook_)
      cancel_hook_();
    cancel_hook_ = nullptr;
  }

  // Runs |hook| on Cancel(), or at once when cancelled already.
  void OnCancel(std::function<void()> hook) {
    // Cancel() may come between Start() and this call in Fetch(). Running the hook at once keeps
    // that caller from waiting for a delivery that will not happen.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (cancelled_)
      hook();
    else
      cancel_hook_ = std::move(hook);
  }

 private:
  std::recursive_mutex mutex_;
  DoneCallback done_;
  std::function<void()> cancel_hook_;
  bool cancelled_ = false;
};

HttpFetcher::HttpFetcher(std::shared_ptr<CookieStore> cookies) : cookies_(std::move(cookies)) {}

HttpFetcher::~HttpFetcher() {
  Cancel();
}

int HttpFetcher::RunningThreads() {
  return g_running_threads.load();
}

void HttpFetcher::Start(const HttpRequest& request, DoneCallback done) {
  if (state_)
    return;
  state_ = std::make_shared<State>(std::move(done));
  std::shared_ptr<State> state = state_;
  std::shared_ptr<CookieStore> cookies = cookies_;
  // Counted before the thread exists, so RunningThreads() includes a fetch as soon as Start()
  // returns.
  ++g_running_threads;
  std::thread([state, cookies, request] {
    std::vector<SentRequest> sent;
    HttpResponse response;
    {
      // The inner scope closes the transaction and its session before the callback runs.
      HttpTransaction transaction(cookies);
      response = transaction.Fetch(request, &sent);
    }
    state->Deliver(response, sent);
    --g_running_threads;
  }).detach();
}

HttpResponse HttpFetcher::Fetch(const HttpRequest& request, std::vector<SentRequest>* sent) {
  struct Result {
    std::mutex mutex;
    std::condition_variable ready;
    bool done = false;
    bool cancelled = false;
    HttpResponse response;
    std::vector<SentRequest> sent;
  };
  // Shared, because the callback and the hook live in State and can outlast this call after a
  // cancel.
  auto result = std::make_shared<Result>();
  Start(request, [result](const HttpResponse& response, const std::vector<SentRequest>& hops) {
    std::lock_guard<std::mutex> lock(result->mutex);
    result->response = response;
    result->sent = hops;
    result->done = true;
    result->ready.notify_all();
  });
  state_->OnCancel([result] {
    std::lock_guard<std::mutex> lock(result->mutex);
    result->cancelled = true;
    result->ready.notify_all();
  });
  std::unique_lock<std::mutex> lock(result->mutex);
  // The flags are tested before sleeping, so a result that arrived earlier is not missed.
  result->ready.wait(lock, [&result] { return result->done || result->cancelled; });
  // |done| decides, so a response that arrived is returned even if a cancel followed it. An
  // aborted fetch leaves |sent| untouched.
  if (!result->done) {
    HttpResponse aborted;
    aborted.error = ERR_ABORTED;
    aborted.final_url = request.url;
    return aborted;
  }
  if (sent)
    *sent = result->sent;
  return result->response;
}

void HttpFetcher::Cancel() {
  if (state_)
    state_->Cancel();
}

}  // namespace net
}  // namespace cef_standin
