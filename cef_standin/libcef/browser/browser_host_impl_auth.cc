// HTTP authentication: a 401 with a Basic challenge asks the request
// handler's GetAuthCredentials on the IO thread; credentials retry the
// load, none show the 401 page.
#include "libcef/browser/auth_callback_impl.h"
#include "libcef/browser/browser_host_impl.h"
#include "libcef/net/url.h"
#include "libcef/task_queue.h"
#include "libcef/thread_registry.h"
#include "libcef/utf_conversion.h"

namespace cef_standin {

namespace {

constexpr int kMaxAuthAttempts = 3;

std::string Base64(const std::string& bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const unsigned int a = static_cast<unsigned char>(bytes[i]);
    const unsigned int b = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    const unsigned int c = i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0;
    const unsigned int triple = (a << 16) | (b << 8) | c;
    out.push_back(kAlphabet[(triple >> 18) & 0x3F]);
    out.push_back(kAlphabet[(triple >> 12) & 0x3F]);
    out.push_back(i + 1 < bytes.size() ? kAlphabet[(triple >> 6) & 0x3F] : '=');
    out.push_back(i + 2 < bytes.size() ? kAlphabet[triple & 0x3F] : '=');
  }
  return out;
}

// "Basic realm="Mornix"" gives scheme "basic" and realm "Mornix".
void ParseChallenge(const std::string& challenge, std::string* scheme, std::string* realm) {
  const size_t space = challenge.find(' ');
  *scheme = challenge.substr(0, space);
  for (char& c : *scheme)
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  const size_t at = challenge.find("realm=");
  if (at == std::string::npos)
    return;
  std::string value = challenge.substr(at + 6);
  if (!value.empty() && value[0] == '"')
    value = value.substr(1, value.find('"', 1) == std::string::npos ? std::string::npos : value.find('"', 1) - 1);
  *realm = value.substr(0, value.find(','));
}

}  // namespace

bool BrowserHostImpl::AskForCredentials(int serial, const LoadResult& result) {
  std::string scheme;
  std::string realm;
  ParseChallenge(result.response.Header("WWW-Authenticate"), &scheme, &realm);
  if (scheme != "basic" || auth_attempts_ >= kMaxAuthAttempts)
    return false;
  ++auth_attempts_;
  pending_auth_result_ = result;
  CefRefPtr<BrowserHostImpl> self = this;
  const net::Url url = net::Url::Parse(result.url);
  const std::wstring host = url.host();
  const int port = url.EffectivePort();
  const std::wstring wide_realm = ToUtf16(realm);
  return ThreadRegistry::Get().Post(
      TID_IO, new FunctionTask([self, serial, host, port, wide_realm] {
        CefRefPtr<CefClient> client = self->client();
        CefRefPtr<CefRequestHandler> handler = client ? client->GetRequestHandler() : nullptr;
        CefRefPtr<AuthCallbackImpl> callback = new AuthCallbackImpl(self, serial);
        if (!handler || !handler->GetAuthCredentials(self.get(), self->GetMainFrame(), false, host, port, wide_realm,
                                                     L"basic", callback.get()))
          callback->Cancel();
      }),
      0);
}

void BrowserHostImpl::RetryWithCredentials(int serial, const std::wstring& username, const std::wstring& password) {
  if (serial != load_serial_ || close_state_ != CloseState::kNone)
    return;
  net::HeaderList headers = last_request_headers_;
  headers.emplace_back("Authorization", "Basic " + Base64(ToUtf8(username + L":" + password)));
  StartHttpLoad(last_request_url_, headers, last_request_method_, last_request_body_, serial);
}

void BrowserHostImpl::FinishWithoutCredentials(int serial) {
  if (serial != load_serial_ || close_state_ != CloseState::kNone)
    return;
  CommitPage(pending_auth_result_);
  EndLoad(serial);
}

}  // namespace cef_standin
