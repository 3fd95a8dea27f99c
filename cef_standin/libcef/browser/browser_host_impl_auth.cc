// HTTP authentication: a challenge of the main frame's document asks the
// request handler's GetAuthCredentials on the IO thread; credentials go to
// the engine, none let the response (the 401 page) show as it came.
#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/dialogs/auth_callback_impl.h"
#include "libcef/common/string_util.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/threads/task_queue.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {

void BrowserHostImpl::OnAuthRequired(const engine::event::AuthRequired& event) {
  CefRefPtr<BrowserHostImpl> self = this;
  const std::wstring host = ToUtf16(event.host);
  const int port = event.port;
  const std::wstring realm = ToUtf16(event.realm);
  const std::wstring wide_scheme = ToUtf16(AsciiLower(event.scheme));
  const std::string request_id = event.request_id;
  const bool posted = ThreadRegistry::Get().Post(
      TID_IO, new FunctionTask([self, request_id, host, port, realm, wide_scheme] {
        CefRefPtr<CefClient> client = self->client();
        CefRefPtr<CefRequestHandler> handler = client ? client->GetRequestHandler() : nullptr;
        CefRefPtr<AuthCallbackImpl> callback = new AuthCallbackImpl(self, request_id);
        if (!handler || !handler->GetAuthCredentials(self.get(), self->GetMainFrame(), false, host, port, realm,
                                                     wide_scheme, callback.get()))
          callback->Cancel();
      }),
      0);
  if (!posted && page_)
    page_->AnswerAuth(request_id, false, std::string(), std::string());
}

void BrowserHostImpl::AnswerAuth(const std::string& request_id,
                                 bool provide,
                                 const std::wstring& username,
                                 const std::wstring& password) {
  if (page_)
    page_->AnswerAuth(request_id, provide, ToUtf8(username), ToUtf8(password));
}

}  // namespace cef_standin
