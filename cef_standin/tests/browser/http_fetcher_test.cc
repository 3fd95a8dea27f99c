// Fetches against a local server: what goes out, what comes back, redirects,
// cookies both ways and the errors a browser reports.
#include <gtest/gtest.h>

#include <future>

#include "include/internal/cef_types.h"
#include "libcef/net/http_fetcher.h"
#include "support/local_http_server.h"

namespace cef_standin {
namespace net {
namespace {

using test_server::LocalHttpServer;
using test_server::Reply;

// Runs HttpFetcher against a local server that each test starts for itself. A test sets up routes,
// fetches, then compares three views: the response, the requests the server received and the list
// of requests the fetcher says it sent. The cookie store belongs to the fixture and is handed to
// the fetchers, so cookies set by one reply can be followed into the next request. The last tests
// cover fetches that end without an answer, by error, timeout or cancel.
class HttpFetcherTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so no test goes on without its server.
  void SetUp() override { ASSERT_TRUE(server_.Start()); }

  HttpResponse Get(const std::string& path, std::vector<SentRequest>* sent = nullptr) {
    HttpFetcher fetcher(cookies_);
    HttpRequest request;
    request.url = server_.WideUrl(path);
    return fetcher.Fetch(request, sent);
  }

  LocalHttpServer server_;
  std::shared_ptr<CookieStore> cookies_ = CookieStore::CreateInMemory();
};

TEST_F(HttpFetcherTest, GivesStatusHeadersAndBody) {
  Reply reply = Reply::Html("<title>t</title>");
  reply.status = 201;
  reply.reason = "Created";
  reply.headers.emplace_back("X-Thing", "yes");
  server_.Route("/page", reply);
  const HttpResponse response = Get("/page?q=1");
  EXPECT_EQ(0, response.error);
  EXPECT_EQ(201, response.status);
  EXPECT_EQ("Created", response.status_text);
  // Asked for in lower case although the server sent X-Thing, so the lookup must ignore case.
  EXPECT_EQ("yes", response.Header("x-thing"));
  EXPECT_EQ("text/html", response.MimeType());
  EXPECT_EQ("utf-8", response.Charset());
  EXPECT_EQ("<title>t</title>", response.body);
  ASSERT_EQ(1u, server_.Requests().size());
  EXPECT_EQ("/page?q=1", server_.Requests()[0].target);
}

TEST_F(HttpFetcherTest, SendsCustomHeadersAndBody) {
  HttpFetcher fetcher(cookies_);
  HttpRequest request;
  // No route is set for this path; the test looks only at what arrived, not at the reply.
  request.url = server_.WideUrl("/form");
  request.method = "POST";
  request.body = "a=1&b=2";
  request.headers = {{"Cache-Control", "no-cache"}, {"Pragma", "no-cache"}};
  std::vector<SentRequest> sent;
  fetcher.Fetch(request, &sent);
  ASSERT_EQ(1u, server_.Requests().size());
  const test_server::ReceivedRequest received = server_.Requests()[0];
  EXPECT_EQ("POST", received.method);
  EXPECT_EQ("a=1&b=2", received.body);
  EXPECT_EQ("no-cache", received.Header("Cache-Control"));
  EXPECT_EQ("no-cache", received.Header("Pragma"));
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ("POST", sent[0].method);
}

TEST_F(HttpFetcherTest, FollowsRedirectsWithCookiesOnEveryHop) {
  Reply login = Reply::Redirect(302, "/home");
  login.headers.emplace_back("Set-Cookie", "sid=s1; Path=/");
  server_.Route("/login", login);
  // An absolute target, while /login redirects to a relative one, so both forms have to be
  // resolved.
  server_.Route("/home", Reply::Redirect(301, server_.Url("/final")));
  server_.Route("/final", Reply::Html("done"));
  std::vector<SentRequest> sent;
  const HttpResponse response = Get("/login", &sent);
  EXPECT_EQ(0, response.error);
  EXPECT_EQ(200, response.status);
  EXPECT_EQ(server_.WideUrl("/final"), response.final_url);
  // Lists the targets followed, without the URL first asked for: two redirects here against three
  // requests.
  EXPECT_EQ((std::vector<std::wstring>{server_.WideUrl("/home"), server_.WideUrl("/final")}), response.redirects);
  const auto requests = server_.Requests();
  ASSERT_EQ(3u, requests.size());
  // Starts as true so that the check below proves the header was looked up and not found. The
  // first request goes out before the cookie exists.
  bool found = true;
  requests[0].Header("Cookie", &found);
  EXPECT_FALSE(found);
  EXPECT_EQ("sid=s1", requests[1].Header("Cookie"));
  EXPECT_EQ("sid=s1", requests[2].Header("Cookie"));
  ASSERT_EQ(3u, sent.size());
  EXPECT_EQ(server_.WideUrl("/home"), sent[1].url);
}

TEST_F(HttpFetcherTest, SeeOtherTurnsAPostIntoAGet) {
  server_.Route("/submit", Reply::Redirect(303, "/result"));
  server_.Route("/result", Reply::Html("ok"));
  HttpFetcher fetcher(cookies_);
  HttpRequest request;
  request.url = server_.WideUrl("/submit");
  request.method = "POST";
  request.body = "x=1";
  fetcher.Fetch(request, nullptr);
  const auto requests = server_.Requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ("GET", requests[1].method);
  // The body has to go along with the method: x=1 must not be sent again to /result.
  EXPECT_EQ("", requests[1].body);
}

TEST_F(HttpFetcherTest, EndlessRedirectsStop) {
  server_.Route("/loop", Reply::Redirect(302, "/loop"));
  HttpFetcher fetcher(cookies_);
  HttpRequest request;
  request.url = server_.WideUrl("/loop");
  // The route leads back to itself, so only this limit can end the fetch.
  request.max_redirects = 3;
  EXPECT_EQ(ERR_TOO_MANY_REDIRECTS, fetcher.Fetch(request, nullptr).error);
}

TEST_F(HttpFetcherTest, ReportsErrorsAsTheBrowserNamesThem) {
  LocalHttpServer closed;
  ASSERT_TRUE(closed.Start());
  const std::wstring refused = closed.WideUrl("/");
  // Starting and stopping a server gives a port that was just in use and now has no listener,
  // which is how the refused connection is made.
  closed.Stop();
  struct ErrorCase {
    std::wstring url;
    int error;
  };
  // The .invalid ending is reserved and never resolves, and 99999 is above 65535, the highest
  // port.
  const ErrorCase cases[] = {
      {refused, ERR_CONNECTION_REFUSED},
      {L"http://no-such-host.invalid/", ERR_NAME_NOT_RESOLVED},
      {L"gopher://host/", ERR_UNKNOWN_URL_SCHEME},
      {L"http://host:99999/", ERR_INVALID_URL},
  };
  for (const ErrorCase& c : cases) {
    // Copying wide characters to narrow ones one by one works because these URLs are plain ASCII.
    SCOPED_TRACE(std::string(c.url.begin(), c.url.end()));
    HttpFetcher fetcher(cookies_);
    HttpRequest request;
    request.url = c.url;
    request.timeout_ms = 10000;
    EXPECT_EQ(c.error, fetcher.Fetch(request, nullptr).error);
  }
}

TEST_F(HttpFetcherTest, ATimeoutEndsAFetchTheServerNeverAnswers) {
  Reply hang;
  hang.hang = true;
  server_.Route("/slow", hang);
  HttpFetcher fetcher(cookies_);
  HttpRequest request;
  request.url = server_.WideUrl("/slow");
  request.timeout_ms = 300;
  EXPECT_EQ(ERR_TIMED_OUT, fetcher.Fetch(request, nullptr).error);
}

TEST_F(HttpFetcherTest, CancelEndsAFetchTheServerNeverAnswers) {
  Reply hang;
  hang.hang = true;
  server_.Route("/slow", hang);
  HttpFetcher fetcher(cookies_);
  HttpRequest request;
  request.url = server_.WideUrl("/slow");
  // Longer than the two waits of 20 seconds below put together, so a timeout cannot be mistaken
  // for the cancel.
  request.timeout_ms = 60000;
  bool delivered = false;
  fetcher.Start(request, [&delivered](const HttpResponse&, const std::vector<SentRequest>&) { delivered = true; });
  // Cancelled straight after Start; the callback must not have run by the time this returns.
  fetcher.Cancel();
  EXPECT_FALSE(delivered);

  // A blocking fetch returns as soon as another thread cancels it.
  HttpFetcher blocking(cookies_);
  auto result = std::async(std::launch::async, [&] { return blocking.Fetch(request, nullptr); });
  const DWORD deadline = GetTickCount() + 20000;
  // Waits up to 20 seconds for a second request at the server, so that the cancel meets a fetch
  // already under way. Each turn also checks that the fetch has not returned by itself.
  while (server_.Requests().size() < 2 && GetTickCount() < deadline)
    ASSERT_EQ(std::future_status::timeout, result.wait_for(std::chrono::milliseconds(10)));
  blocking.Cancel();
  // Checked before get, which would otherwise block for as long as the fetch does.
  ASSERT_EQ(std::future_status::ready, result.wait_for(std::chrono::seconds(20)));
  EXPECT_EQ(ERR_ABORTED, result.get().error);
}

}  // namespace
}  // namespace net
}  // namespace cef_standin
