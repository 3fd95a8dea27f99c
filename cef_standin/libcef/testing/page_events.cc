/*
 * Acts as a page by calling the client's handlers directly with the objects and arguments a real
 * page event would bring. Each handler of the client is looked up through HandlerOf at the time of
 * the event, and a missing one counts as a client that does not object. Calls run on the caller's
 * thread, except the quota question, which is posted to the IO thread and answered through
 * PermissionAnswers. Console lines that the client did not take are collected in a list shared by
 * all browsers.
 */
#include "libcef/testing/page_events.h"

#include <mutex>

#include "include/base/cef_logging.h"
#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/drag_data_impl.h"
#include "libcef/browser/frame_impl.h"
#include "libcef/browser/request_impl.h"
#include "libcef/browser/web_plugin_info_impl.h"
#include "libcef/common/utf_conversion.h"
#include "libcef/net/url.h"
#include "libcef/testing/permission_answers.h"
#include "libcef/testing/quota_callback.h"
#include "libcef/threads/task_queue.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {

namespace {

std::mutex& ConsoleMutex() {
  static std::mutex mutex;
  return mutex;
}

// Callers must hold ConsoleMutex while they use the reference. The vector is never deleted, so it
// stays usable while other statics are destroyed at exit.
std::vector<std::string>& Console() {
  static auto* lines = new std::vector<std::string>();
  return *lines;
}

// The handler type is deduced from the getter passed in, so one function serves all kinds of
// handler. The result is null when the browser has no client or the client has no such handler.
template <class Handler>
CefRefPtr<Handler> HandlerOf(CefRefPtr<BrowserHostImpl> browser, CefRefPtr<Handler> (CefClient::*getter)()) {
  CefRefPtr<CefClient> client = browser->client();
  return client ? (client.get()->*getter)() : nullptr;
}

}  // namespace

void PageEvents::SetFullscreen(CefRefPtr<BrowserHostImpl> browser, bool fullscreen) {
  if (auto handler = HandlerOf(browser, &CefClient::GetDisplayHandler))
    handler->OnFullscreenModeChange(browser.get(), fullscreen);
}

void PageEvents::NavigateSubFrame(CefRefPtr<BrowserHostImpl> browser,
                                  const std::wstring& name,
                                  const std::wstring& url) {
  CefRefPtr<FrameImpl> frame = new FrameImpl(browser, FrameImpl::NextIdentifier(), name, browser->GetMainFrame());
  // The fields are filled in before SetReadOnly, so the client is given a finished request that it
  // is not meant to change.
  CefRefPtr<RequestImpl> request = new RequestImpl();
  request->SetURL(url);
  request->SetResourceType(RT_SUB_FRAME);
  request->SetTransitionType(TT_AUTO_SUBFRAME);
  request->SetReadOnly(true);
  auto request_handler = HandlerOf(browser, &CefClient::GetRequestHandler);
  // True from OnBeforeBrowse cancels the navigation, and then none of the load or address
  // callbacks follow. Without a request handler the navigation goes ahead.
  if (!request_handler || !request_handler->OnBeforeBrowse(browser.get(), frame.get(), request.get(), false)) {
    frame->SetUrl(url);
    // Fetched once, so the start and the end of the load reach the same handler. The address
    // change is reported between them, and the load ends with HTTP status 200.
    auto load = HandlerOf(browser, &CefClient::GetLoadHandler);
    if (load)
      load->OnLoadStart(browser.get(), frame.get());
    if (auto display = HandlerOf(browser, &CefClient::GetDisplayHandler))
      display->OnAddressChange(browser.get(), frame.get(), url);
    if (load)
      load->OnLoadEnd(browser.get(), frame.get(), 200);
  }
  // Reached after a cancelled navigation too, so the frame is detached on both paths.
  frame->Detach();  // a sub-frame lives as long as its navigation here
}

bool PageEvents::ShowTooltip(CefRefPtr<BrowserHostImpl> browser, const std::wstring& text) {
  // OnTooltip takes the text by non-const reference, so it gets a local copy; what the client
  // changes in it is dropped.
  CefString tooltip(text);
  auto handler = HandlerOf(browser, &CefClient::GetDisplayHandler);
  return handler && handler->OnTooltip(browser.get(), tooltip);
}

void PageEvents::SetStatus(CefRefPtr<BrowserHostImpl> browser, const std::wstring& text) {
  if (auto handler = HandlerOf(browser, &CefClient::GetDisplayHandler))
    handler->OnStatusMessage(browser.get(), text);
}

bool PageEvents::LogConsoleMessage(CefRefPtr<BrowserHostImpl> browser,
                                   const std::wstring& message,
                                   const std::wstring& source,
                                   int line) {
  auto handler = HandlerOf(browser, &CefClient::GetDisplayHandler);
  // A message the client takes is neither logged nor stored, so ConsoleOutput holds only those it
  // left to the runtime.
  if (handler && handler->OnConsoleMessage(browser.get(), message, source, line))
    return true;
  const std::string text =
      "[CONSOLE] \"" + ToUtf8(message) + "\", source: " + ToUtf8(source) + " (" + std::to_string(line) + ")";
  LOG(INFO) << text;
  // Locked only after logging, so writing the log does not hold up readers of the list.
  std::lock_guard<std::mutex> lock(ConsoleMutex());
  Console().push_back(text);
  return false;
}

bool PageEvents::DragEnter(CefRefPtr<BrowserHostImpl> browser, const browser_test::ExternalDrag& drag) {
  CefRefPtr<DragDataImpl> data = new DragDataImpl();
  data->SetLinkURL(ToUtf16(drag.link_url));
  data->SetLinkTitle(ToUtf16(drag.link_title));
  data->SetFragmentText(ToUtf16(drag.fragment_text));
  for (const std::string& file : drag.files)
    data->AddFile(ToUtf16(file), CefString());
  // Set after the link, text and files are in place, because the client gets the drag data to read
  // and not to change.
  data->SetReadOnly(true);
  auto handler = HandlerOf(browser, &CefClient::GetDragHandler);
  // Without a drag handler nobody cancels, so the result is false.
  return handler && handler->OnDragEnter(browser.get(), data.get(), drag.allowed_operations);
}

cef_plugin_policy_t PageEvents::LoadPlugin(CefRefPtr<BrowserHostImpl> browser,
                                           const std::wstring& mime_type,
                                           const std::wstring& plugin_url) {
  // The starting policy, returned as it is when there is no request context or no handler;
  // otherwise the handler gets a pointer to it and may replace it.
  cef_plugin_policy_t policy = PLUGIN_POLICY_DETECT_IMPORTANT;
  CefRefPtr<CefRequestContext> context = browser->request_context();
  CefRefPtr<CefRequestContextHandler> handler = context ? context->GetHandler() : nullptr;
  if (!handler)
    return policy;
  // Only this exact type is described as the built-in viewer. Others get a generic plug-in entry
  // with the MIME type as its description.
  const bool pdf = mime_type == L"application/pdf";
  CefRefPtr<CefWebPluginInfo> info =
      new WebPluginInfoImpl(pdf ? L"Chrome PDF Viewer" : L"Plug-in", pdf ? L"internal-pdf-viewer" : L"plugin.dll",
                            pdf ? L"Portable Document Format" : mime_type);
  // The origin comes from the address of the browser's page, not from the plug-in's.
  const std::wstring top_origin = net::Url::Parse(browser->CurrentState().url).Origin();
  handler->OnBeforePluginLoad(mime_type, plugin_url, top_origin, info, &policy);
  return policy;
}

void PageEvents::RequestQuota(CefRefPtr<BrowserHostImpl> browser, const std::wstring& origin, int64 new_size) {
  browser_test::QuotaAnswer request;
  request.browser_id = browser->GetIdentifier();
  request.origin = ToUtf8(origin);
  request.new_size = new_size;
  // Recorded before the task is posted, so the entry already exists when the callback answers by
  // index.
  const size_t index = PermissionAnswers::Get().AddQuota(request);
  ThreadRegistry::Get().Post(
      TID_IO, new FunctionTask([browser, origin, new_size, index] {
        auto handler = HandlerOf(browser, &CefClient::GetRequestHandler);
        CefRefPtr<QuotaCallbackImpl> callback = new QuotaCallbackImpl(index);
        // A handler that returns true may keep the callback and answer later. If it already called
        // Continue and then returns false, the Cancel below changes nothing, since the first
        // answer stands.
        if (!handler || !handler->OnQuotaRequest(browser.get(), origin, new_size, callback.get()))
          callback->Cancel();  // not handled: denied
      }),
      0);
}

void PageEvents::TerminateRenderer(CefRefPtr<BrowserHostImpl> browser, cef_termination_status_t status) {
  if (auto handler = HandlerOf(browser, &CefClient::GetRequestHandler))
    handler->OnRenderProcessTerminated(browser.get(), status);
}

std::vector<std::string> PageEvents::ConsoleOutput() {
  std::lock_guard<std::mutex> lock(ConsoleMutex());
  // The copy is made before the lock is released.
  return Console();
}

std::vector<browser_test::QuotaAnswer> PageEvents::QuotaAnswers() {
  return PermissionAnswers::Get().Quotas();
}

}  // namespace cef_standin
