// Static factories and global functions of the class interface, forwarded
// to libcef.dll.
#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_command_line.h"
#include "include/cef_cookie.h"
#include "include/cef_parser.h"
#include "include/cef_process_message.h"
#include "include/cef_request_context.h"
#include "include/cef_scheme.h"
#include "include/cef_task.h"
#include "include/cef_values.h"
#include "include/cef_web_plugin.h"
#include "libcef_dll/adopt_ref.h"
#include "libcef_dll/standin_abi.h"

using cef_wrapper::AdoptRef;

CefRefPtr<CefCommandLine> CefCommandLine::CreateCommandLine() {
  // The one factory here that checks the API hash, since a program may build a command line before
  // CefExecuteProcess or CefInitialize has compared it.
  if (!cef_wrapper::ApiHashMatches())
    return nullptr;
  // The object arrives with one reference; the smart pointer adds a second and AdoptRef releases
  // the first, leaving one. Without that release it would leak. Null passes through as null.
  return AdoptRef(cef_standin_command_line_create());
}

CefRefPtr<CefCommandLine> CefCommandLine::GetGlobalCommandLine() {
  return AdoptRef(cef_standin_command_line_get_global());
}

bool CefCurrentlyOn(CefThreadId threadId) {
  return cef_standin_currently_on(threadId) != 0;
}

bool CefPostTask(CefThreadId threadId, CefRefPtr<CefTask> task) {
  // A null task is refused without entering libcef. The raw pointer is lent: |task| keeps the
  // object alive during the call, and libcef takes its own reference if it queues it.
  return task && cef_standin_post_task(threadId, task.get(), 0) != 0;
}

bool CefPostDelayedTask(CefThreadId threadId, CefRefPtr<CefTask> task, int64 delay_ms) {
  // The same entry point as CefPostTask, which passes a delay of 0.
  return task && cef_standin_post_task(threadId, task.get(), delay_ms) != 0;
}

CefRefPtr<CefTaskRunner> CefTaskRunner::GetForCurrentThread() {
  return AdoptRef(cef_standin_task_runner_get_for_current_thread());
}

CefRefPtr<CefTaskRunner> CefTaskRunner::GetForThread(CefThreadId threadId) {
  return AdoptRef(cef_standin_task_runner_get_for_thread(threadId));
}

CefRefPtr<CefCookieManager> CefCookieManager::GetGlobalManager(CefRefPtr<CefCompletionCallback> callback) {
  // The callback is lent for the call, while the returned manager carries a reference to adopt. An
  // empty |callback| is passed on as null.
  return AdoptRef(cef_standin_cookie_manager_get_global(callback.get()));
}

CefRefPtr<CefCookieManager> CefCookieManager::CreateManager(const CefString& path,
                                                            bool persist_session_cookies,
                                                            CefRefPtr<CefCompletionCallback> callback) {
  // GetStruct lends the string structure inside |path| without copying it, so the pointer is good
  // only while |path| lives.
  return AdoptRef(cef_standin_cookie_manager_create(path.GetStruct(), persist_session_cookies ? 1 : 0, callback.get()));
}

CefRefPtr<CefRequestContext> CefRequestContext::GetGlobalContext() {
  return AdoptRef(cef_standin_request_context_get_global());
}

CefRefPtr<CefRequestContext> CefRequestContext::CreateContext(const CefRequestContextSettings& settings,
                                                              CefRefPtr<CefRequestContextHandler> handler) {
  // The settings class derives from the C struct, so its address converts without a cast.
  return AdoptRef(cef_standin_request_context_create(&settings, handler.get()));
}

CefRefPtr<CefRequestContext> CefRequestContext::CreateContext(CefRefPtr<CefRequestContext> other,
                                                              CefRefPtr<CefRequestContextHandler> handler) {
  // Chosen by overload when the first argument is a context instead of settings. |other| stays
  // owned by the caller; only the new context is adopted.
  return AdoptRef(cef_standin_request_context_create_shared(other.get(), handler.get()));
}

bool CefRegisterSchemeHandlerFactory(const CefString& scheme_name,
                                     const CefString& domain_name,
                                     CefRefPtr<CefSchemeHandlerFactory> factory) {
  // Both strings and the factory are lent for the call; libcef has to take a reference to the
  // factory to keep it.
  return cef_standin_register_scheme_handler_factory(scheme_name.GetStruct(), domain_name.GetStruct(), factory.get()) !=
         0;
}

bool CefClearSchemeHandlerFactories() {
  return cef_standin_clear_scheme_handler_factories() != 0;
}

CefRefPtr<CefValue> CefValue::Create() {
  return AdoptRef(cef_standin_value_create());
}

CefRefPtr<CefBinaryValue> CefBinaryValue::Create(const void* data, size_t data_size) {
  return AdoptRef(cef_standin_binary_value_create(data, data_size));
}

CefRefPtr<CefDictionaryValue> CefDictionaryValue::Create() {
  return AdoptRef(cef_standin_dictionary_value_create());
}

CefRefPtr<CefListValue> CefListValue::Create() {
  return AdoptRef(cef_standin_list_value_create());
}

CefRefPtr<CefProcessMessage> CefProcessMessage::Create(const CefString& name) {
  // The result can be null, and the message router tests for that before it fills in arguments.
  return AdoptRef(cef_standin_process_message_create(name.GetStruct()));
}

bool CefParseURL(const CefString& url, CefURLParts& parts) {
  // Results go straight into the caller's |parts|; the return value tells whether the parse
  // succeeded.
  return cef_standin_parse_url(url.GetStruct(), &parts) != 0;
}

bool CefCreateURL(const CefURLParts& parts, CefString& url) {
  // Needs the writable structure, since libcef stores the finished URL in |url| itself; GetStruct
  // gives read-only access.
  return cef_standin_create_url(&parts, url.GetWritableStruct()) != 0;
}

bool CefBrowserHost::CreateBrowser(const CefWindowInfo& windowInfo,
                                   CefRefPtr<CefClient> client,
                                   const CefString& url,
                                   const CefBrowserSettings& settings,
                                   CefRefPtr<CefRequestContext> request_context) {
  // Reports only success or failure, so there is no reference to adopt, unlike in
  // CreateBrowserSync.
  return cef_standin_browser_host_create_browser(&windowInfo, client.get(), url.GetStruct(), &settings,
                                                 request_context.get()) != 0;
}

CefRefPtr<CefBrowser> CefBrowserHost::CreateBrowserSync(const CefWindowInfo& windowInfo,
                                                        CefRefPtr<CefClient> client,
                                                        const CefString& url,
                                                        const CefBrowserSettings& settings,
                                                        CefRefPtr<CefRequestContext> request_context) {
  // The returned browser carries a reference for the caller; a failed creation comes back as an
  // empty pointer.
  return AdoptRef(cef_standin_browser_host_create_browser_sync(&windowInfo, client.get(), url.GetStruct(), &settings,
                                                               request_context.get()));
}

// The stand-in runtime has no plug-ins.
void CefVisitWebPluginInfo(CefRefPtr<CefWebPluginInfoVisitor> visitor) {}

// Nothing to refresh, as no plug-in list is kept.
void CefRefreshWebPlugins() {}

void CefIsWebPluginUnstable(const CefString& path, CefRefPtr<CefWebPluginUnstableCallback> callback) {
  // Answers before returning, on the calling thread, so the caller must be ready for the callback
  // during this call. The answer is false for any path.
  if (callback)
    callback->IsUnstable(path, false);
}
