/*
 * Performs one HTTP exchange over WinHTTP in blocking calls, following redirects itself. Fetch()
 * loops over the hops and decides after each whether to stop, fail or go on; FetchOnce() opens the
 * request, sends it with the cookies for that URL and reads the answer into the one response
 * object that all hops share. WinHTTP's own cookie and redirect handling is switched off, so each
 * hop's cookies pass through the CookieStore and each hop is reported to the caller. Helpers
 * record an error in the response and return false, which ends the loop.
 */
#include "libcef/net/http_transaction.h"

#include <sstream>

#include "include/internal/cef_types.h"
#include "libcef/utf_conversion.h"

namespace cef_standin {
namespace net {

namespace {

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// URLs write IPv6 addresses in brackets, while the connect call gets the bare address: "[::1]"
// becomes "::1".
std::wstring HostForConnect(const std::wstring& host) {
  if (host.size() > 2 && host.front() == L'[' && host.back() == L']')
    return host.substr(1, host.size() - 2);
  return host;
}

HeaderList ParseRawHeaders(const std::wstring& raw, std::string* status_text) {
  HeaderList headers;
  std::istringstream lines(ToUtf8(raw));
  std::string line;
  bool status_line = true;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (status_line) {
      status_line = false;
      const size_t first_space = line.find(' ');
      // The reason phrase starts after the second space: "HTTP/1.1 404 Not Found" gives "Not
      // Found".
      const size_t second_space = first_space == std::string::npos ? first_space : line.find(' ', first_space + 1);
      if (second_space != std::string::npos)
        *status_text = line.substr(second_space + 1);
      continue;
    }
    // The first colon separates, so a value such as a URL keeps its own colons. Repeated names
    // stay separate entries, which Set-Cookie needs.
    const size_t colon = line.find(':');
    if (line.empty() || colon == std::string::npos)
      continue;
    const size_t value_start = line.find_first_not_of(" \t", colon + 1);
    headers.emplace_back(line.substr(0, colon),
                         value_start == std::string::npos ? std::string() : line.substr(value_start));
  }
  return headers;
}

}  // namespace

const wchar_t HttpTransaction::kUserAgent[] =
    L"Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
    L"Chrome/49.0.2623.110 Safari/537.36";

HttpTransaction::HttpTransaction(std::shared_ptr<CookieStore> cookies) : cookies_(std::move(cookies)) {
  // Connects directly, without a proxy. The flags are 0, so calls on this session block. A failed
  // open leaves a null handle, which Fetch() reports as ERR_FAILED.
  session_ = WinHttpOpen(kUserAgent, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                         WINHTTP_NO_PROXY_BYPASS, 0);
}

HttpTransaction::~HttpTransaction() {
  if (session_)
    WinHttpCloseHandle(session_);
}

// Takes WinHTTP as well as Winsock codes, and several map to the same result. Codes not listed
// become ERR_FAILED.
int HttpTransaction::ErrorFromWinHttp(DWORD error) {
  switch (error) {
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      return ERR_NAME_NOT_RESOLVED;
    case ERROR_WINHTTP_CANNOT_CONNECT:
      return ERR_CONNECTION_REFUSED;
    case ERROR_WINHTTP_TIMEOUT:
    case ERROR_TIMEOUT:
    case WSAETIMEDOUT:
      return ERR_TIMED_OUT;
    case WSAECONNREFUSED:
      return ERR_CONNECTION_REFUSED;
    case WSAECONNRESET:
      return ERR_CONNECTION_RESET;
    case WSAECONNABORTED:
      return ERR_CONNECTION_ABORTED;
    case ERROR_WINHTTP_CONNECTION_ERROR:
      return ERR_CONNECTION_RESET;
    case ERROR_WINHTTP_INVALID_URL:
      return ERR_INVALID_URL;
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
      return ERR_UNKNOWN_URL_SCHEME;
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
      return ERR_INVALID_RESPONSE;
    case ERROR_WINHTTP_OPERATION_CANCELLED:
      return ERR_ABORTED;
    case ERROR_WINHTTP_SECURE_FAILURE:
      return ERR_SSL_PROTOCOL_ERROR;
    case ERROR_WINHTTP_REDIRECT_FAILED:
      return ERR_UNSAFE_REDIRECT;
    default:
      return ERR_FAILED;
  }
}

HttpResponse HttpTransaction::Fetch(const HttpRequest& request, std::vector<SentRequest>* sent) {
  HttpResponse response;
  Url url = Url::Parse(request.url);
  std::string method = request.method.empty() ? "GET" : request.method;
  if (!session_)
    return WithError(&response, ERR_FAILED);
  for (int hop = 0;; ++hop) {
    // Set before the checks, so an error response also names the URL that failed.
    response.final_url = url.CanonicalWithFragment();
    if (!url.is_valid())
      return WithError(&response, ERR_INVALID_URL);
    if (!url.IsHttp())
      return WithError(&response, ERR_UNKNOWN_URL_SCHEME);
    SentRequest hop_request;
    const bool go_on = FetchOnce(url, method, request, &response, &hop_request);
    // The URL is still empty when the connection or request handle could not be opened; such a hop
    // is not listed.
    if (sent && !hop_request.url.empty())
      sent->push_back(hop_request);
    // FetchOnce() has already stored the error in the response.
    if (!go_on)
      return response;
    const std::string location = response.Header("Location");
    // A redirect status without a Location is handed back as the final answer, with its body
    // unread.
    if (!IsRedirect(response.status) || location.empty())
      return response;
    // |hop| equals the redirects followed so far. With a limit of 2, hops 0 and 1 may redirect and
    // a third redirect fails; a limit of 0 refuses the first.
    if (hop >= request.max_redirects)
      return WithError(&response, ERR_TOO_MANY_REDIRECTS);
    // Location may be relative, so it is resolved against the URL of this hop, not the one first
    // requested.
    const Url next = Url::Resolve(url, ToUtf16(location));
    if (!next.is_valid() || !next.IsHttp())
      return WithError(&response, ERR_UNSAFE_REDIRECT);
    // After a 301 or 302 a POST goes on as GET, and FetchOnce() then leaves the body out. 307 and
    // 308 repeat the method and the body.
    if (response.status == 303 || ((response.status == 301 || response.status == 302) && method == "POST"))
      method = "GET";
    url = next;
    response.redirects.push_back(url.CanonicalWithFragment());
  }
}

bool HttpTransaction::FetchOnce(const Url& url, const std::string& method, const HttpRequest& request,
                            HttpResponse* response, SentRequest* sent) {
  HINTERNET connection = WinHttpConnect(session_, HostForConnect(url.host()).c_str(),
                                        static_cast<INTERNET_PORT>(url.EffectivePort()), 0);
  if (!connection)
    return Failed(response, ErrorFromWinHttp(GetLastError()));
  HINTERNET handle = OpenRequest(connection, url, method, request.timeout_ms);
  if (!handle) {
    // Saved first, because closing the handle can overwrite the last error.
    const DWORD error = GetLastError();
    WinHttpCloseHandle(connection);
    return Failed(response, ErrorFromWinHttp(error));
  }
  // A copy for each hop, since the cookies depend on the URL and must not carry over to the next
  // one.
  HeaderList headers = request.headers;
  const std::string cookie_header = cookies_ ? cookies_->CookieHeaderFor(url) : std::string();
  if (!cookie_header.empty())
    headers.emplace_back("Cookie", cookie_header);
  // The hop is recorded before it is sent, so a request that fails on the wire still shows up in
  // |sent|.
  AddHeaders(handle, headers);
  *sent = SentRequest{url.CanonicalWithFragment(), method, headers};

  const bool send_body = method != "GET" && method != "HEAD" && !request.body.empty();
  const DWORD body_size = send_body ? static_cast<DWORD>(request.body.size()) : 0;
  // The response is awaited only if sending worked; either failure leaves its code for
  // GetLastError().
  bool ok = WinHttpSendRequest(handle, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                               send_body ? const_cast<char*>(request.body.data()) : WINHTTP_NO_REQUEST_DATA,
                               body_size, body_size, 0) &&
            WinHttpReceiveResponse(handle, nullptr);
  const DWORD error = ok ? 0 : GetLastError();
  // Bodies of redirects are not read, and a HEAD answer has none. Both readers record their own
  // errors, so the else branch covers just send and receive failures.
  if (ok)
    ok = ReadResponseHead(handle, url, response) &&
         (IsRedirect(response->status) || method == "HEAD" || ReadBody(handle, response));
  else
    Failed(response, ErrorFromWinHttp(error));
  // The request handle goes before the connection it was opened on.
  WinHttpCloseHandle(handle);
  WinHttpCloseHandle(connection);
  return ok;
}

// Returns null on failure and leaves the last error for FetchOnce() to read. The options have to
// be set before the request is sent.
HINTERNET HttpTransaction::OpenRequest(HINTERNET connection, const Url& url, const std::string& method,
                                   unsigned long timeout_ms) {
  const DWORD flags = url.scheme() == L"https" ? WINHTTP_FLAG_SECURE : 0;
  HINTERNET handle = WinHttpOpenRequest(connection, ToUtf16(method).c_str(), url.PathAndQuery().c_str(),
                                        nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags);
  if (!handle)
    return nullptr;
  // Redirects and cookies are the fetcher's own business, hop by hop.
  DWORD features = WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_REDIRECTS;
  WinHttpSetOption(handle, WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof(features));
  DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  WinHttpSetOption(handle, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof(policy));
  const int timeout = static_cast<int>(timeout_ms);
  // The limit applies separately to resolving, connecting, sending and receiving, and anew for
  // each hop, so a whole fetch can take longer than |timeout_ms|.
  WinHttpSetTimeouts(handle, timeout, timeout, timeout, timeout);
  DWORD response_timeout = timeout_ms;
  WinHttpSetOption(handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &response_timeout, sizeof(response_timeout));
  return handle;
}

void HttpTransaction::AddHeaders(HINTERNET handle, const HeaderList& headers) {
  for (const auto& header : headers) {
    const std::wstring line = ToUtf16(header.first + ": " + header.second);
    // With both flags a header is added if absent and replaced if present. The cookie header comes
    // last in the list, so it wins over a Cookie header of the caller.
    WinHttpAddRequestHeaders(handle, line.c_str(), static_cast<DWORD>(line.size()),
                             WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
  }
}

bool HttpTransaction::ReadResponseHead(HINTERNET handle, const Url& url, HttpResponse* response) {
  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!WinHttpQueryHeaders(handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
    return Failed(response, ERR_INVALID_RESPONSE);
  response->status = static_cast<int>(status);
  size = 0;
  // Expected to fail: without a buffer it just reports the size needed, in bytes.
  WinHttpQueryHeaders(handle, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size,
                      WINHTTP_NO_HEADER_INDEX);
  std::wstring raw(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(raw.size() * sizeof(wchar_t));
  // On success |size| no longer counts the terminator, so the resize trims it. On failure the
  // response simply has no headers.
  if (WinHttpQueryHeaders(handle, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, &raw[0], &size,
                          WINHTTP_NO_HEADER_INDEX))
    raw.resize(size / sizeof(wchar_t));
  else
    raw.clear();
  response->headers = ParseRawHeaders(raw, &response->status_text);
  // Cookies are stored for redirect answers too, before the next hop builds its Cookie header, so
  // a login that sets a cookie and redirects works.
  if (cookies_) {
    for (const auto& header : response->headers) {
      if (HeaderNameEquals(header.first, "Set-Cookie"))
        cookies_->SetFromHeader(url, header.second);
    }
  }
  return true;
}

bool HttpTransaction::ReadBody(HINTERNET handle, HttpResponse* response) {
  response->body.clear();
  char buffer[16384];
  while (true) {
    DWORD read = 0;
    if (!WinHttpReadData(handle, buffer, sizeof(buffer), &read))
      return Failed(response, ErrorFromWinHttp(GetLastError()));
    // A successful read of zero bytes marks the end of the body.
    if (read == 0)
      return true;
    // Tested before appending, so the body never grows past the limit. What was read until then
    // stays in the response beside the error.
    if (response->body.size() + read > kMaxBodySize)
      return Failed(response, ERR_FILE_TOO_BIG);
    response->body.append(buffer, read);
  }
}

// Status, headers and redirects of the last hop are kept, so a fetch with too many redirects still
// shows its final 3xx answer.
HttpResponse HttpTransaction::WithError(HttpResponse* response, int error) {
  Failed(response, error);
  return *response;
}

// Returns false so that callers can record an error and leave in one statement.
bool HttpTransaction::Failed(HttpResponse* response, int error) {
  response->error = error;
  return false;
}

}  // namespace net
}  // namespace cef_standin
