// The cef_standin_* entry points called by the wrapper library.
#include <windows.h>

#include "include/base/cef_logging.h"
#include "libcef/browser/browser_creation.h"
#include "libcef/common/command_line_impl.h"
#include "libcef/common/process_message_impl.h"
#include "libcef/common/values_impl.h"
#include "libcef/cookies/cookie_manager_impl.h"
#include "libcef/cookies/request_context_impl.h"
#include "libcef/net/url_parts.h"
#include "libcef/process/renderer_side_routers.h"
#include "libcef/process/runtime_context.h"
#include "libcef/process/runtime_observer.h"
#include "libcef/threads/task_runner_impl.h"
#include "libcef/threads/thread_registry.h"
#include "libcef_dll/standin_abi.h"

namespace {

using cef_standin::RuntimeContext;

// Hands one reference of |object| to the caller.
template <class T>
T* PassRef(CefRefPtr<T> object) {
  // The pointer is read while |object| still holds its own reference. That one goes when this
  // function returns, so without the AddRef a freshly made object would be destroyed before the
  // caller saw it. A null goes through as null.
  T* raw = object.get();
  if (raw)
    raw->AddRef();
  return raw;
}

}  // namespace

// Only |application| reaches the runtime; |args| and |windows_sandbox_info| are accepted and left
// unread. The runtime's exit code is returned unchanged.
CEF_STANDIN_ABI int cef_standin_execute_process(const cef_main_args_t* args,
                                                CefApp* application,
                                                void* windows_sandbox_info) {
  return RuntimeContext::Get().ExecuteProcess(application);
}

CEF_STANDIN_ABI int cef_standin_initialize(const cef_main_args_t* args,
                                           const cef_settings_t* settings,
                                           CefApp* application,
                                           void* windows_sandbox_info) {
  // The pointer is dereferenced for Initialize below, so a null has to be turned away first. It is
  // logged and reported as 0, the same answer as a failed initialization.
  if (!settings) {
    LOG(ERROR) << "CefInitialize: no settings";
    return 0;
  }
  return RuntimeContext::Get().Initialize(*settings, application) ? 1 : 0;
}

CEF_STANDIN_ABI void cef_standin_shutdown() {
  RuntimeContext::Get().Shutdown();
}

CEF_STANDIN_ABI void cef_standin_do_message_loop_work() {
  RuntimeContext::Get().DoMessageLoopWork();
}

CEF_STANDIN_ABI void cef_standin_run_message_loop() {
  RuntimeContext::Get().RunMessageLoop();
}

CEF_STANDIN_ABI void cef_standin_quit_message_loop() {
  RuntimeContext::Get().QuitMessageLoop();
}

// The flag goes nowhere but to the observer: with none installed the call has no effect. Any
// nonzero value counts as entering the modal loop.
CEF_STANDIN_ABI void cef_standin_set_os_modal_loop(int os_modal_loop) {
  if (cef_standin::RuntimeObserver* observer = cef_standin::RuntimeObserver::Get())
    observer->OnOSModalLoop(os_modal_loop != 0);
}

CEF_STANDIN_ABI void cef_standin_enable_highdpi_support() {
  // Per-process DPI awareness; answered harmlessly where unsupported.
  typedef BOOL(WINAPI * SetProcessDPIAwareFunction)();
  // GetModuleHandleW finds a module that is already loaded and adds no reference to it, so there
  // is nothing to free afterwards.
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  // Looking the function up by name keeps it out of the import table, so the library still loads
  // on a system whose user32 lacks it. The cast goes through void* because FARPROC has a different
  // signature from the real function.
  auto set_aware = user32 ? reinterpret_cast<SetProcessDPIAwareFunction>(
                                reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDPIAware")))
                          : nullptr;
  // The result is dropped: the function returns nothing, so a caller cannot learn whether
  // awareness was set.
  if (set_aware)
    set_aware();
}

CEF_STANDIN_ABI CefCommandLine* cef_standin_command_line_create() {
  // A new object starts with a count of 0. The CefRefPtr parameter of PassRef raises it to 1,
  // AddRef to 2, and the end of the parameter brings it back to 1, which is the caller's. The
  // other create functions that pass a new object straight to PassRef count the same way.
  return PassRef<CefCommandLine>(new cef_standin::CommandLineImpl());
}

CEF_STANDIN_ABI CefCommandLine* cef_standin_command_line_get_global() {
  // Gives null when the runtime has no global command line, since PassRef lets a null through.
  return PassRef(RuntimeContext::Get().GlobalCommandLine());
}

CEF_STANDIN_ABI int cef_standin_currently_on(cef_thread_id_t thread_id) {
  return cef_standin::ThreadRegistry::Get().CurrentlyOn(thread_id) ? 1 : 0;
}

CEF_STANDIN_ABI int cef_standin_post_task(cef_thread_id_t thread_id, CefTask* task, int64 delay_ms) {
  // |delay_ms| is passed on in milliseconds as given. 0 means that the registry did not take the
  // task.
  return cef_standin::ThreadRegistry::Get().Post(thread_id, task, delay_ms) ? 1 : 0;
}

CEF_STANDIN_ABI CefTaskRunner* cef_standin_task_runner_get_for_current_thread() {
  // Left unset until CurrentThreadId succeeds, so it must not be read on the failing path. A
  // thread the registry does not know gets null instead of a runner.
  cef_thread_id_t id;
  if (!cef_standin::ThreadRegistry::Get().CurrentThreadId(&id))
    return nullptr;
  // Each call makes a new runner, so two calls on one thread return different pointers that carry
  // the same thread id.
  return PassRef<CefTaskRunner>(new cef_standin::TaskRunnerImpl(id));
}

CEF_STANDIN_ABI CefTaskRunner* cef_standin_task_runner_get_for_thread(cef_thread_id_t thread_id) {
  // Asks whether the thread exists, not whether it is the current one: a runner for another thread
  // may be fetched from here.
  if (!cef_standin::ThreadRegistry::Get().Exists(thread_id))
    return nullptr;
  return PassRef<CefTaskRunner>(new cef_standin::TaskRunnerImpl(thread_id));
}

CEF_STANDIN_ABI CefCookieManager* cef_standin_cookie_manager_get_global(CefCompletionCallback* callback) {
  CefRefPtr<cef_standin::RequestContextImpl> context = RuntimeContext::Get().GlobalRequestContext();
  // Without a global context there is no manager to return, and |callback| is not passed on, so
  // the caller must not wait for it after a null.
  if (!context)
    return nullptr;
  return PassRef(context->GetDefaultCookieManager(callback));
}

CEF_STANDIN_ABI CefCookieManager* cef_standin_cookie_manager_create(const cef_string_t* path,
                                                                    int persist_session_cookies,
                                                                    CefCompletionCallback* callback) {
  // Refused before anything is created or reported: neither the observer nor |callback| hears of a
  // call made while the runtime is not initialized.
  if (!RuntimeContext::Get().initialized())
    return nullptr;
  // CefString(path) only refers to the caller's struct; ToWString makes the copy that the rest of
  // the function works on. A null |path| becomes an empty string.
  std::wstring given = CefString(path).ToWString();
  std::wstring resolved = cef_standin::CookieManagerImpl::ResolvePath(given);
  // The observer is told both the path as given and the path in use, before the store is built.
  if (cef_standin::RuntimeObserver* observer = cef_standin::RuntimeObserver::Get())
    observer->OnCookieManagerCreated(CefString(given).ToString(), CefString(resolved).ToString(),
                                     persist_session_cookies != 0);
  // The store is opened on the resolved path, not the given one. The local reference keeps the
  // manager alive until PassRef has added the caller's.
  CefRefPtr<cef_standin::CookieManagerImpl> manager =
      new cef_standin::CookieManagerImpl(new cef_standin::CookieStore(resolved, persist_session_cookies != 0));
  // Comes after the manager is built, so completion is not signalled for a manager that does not
  // exist yet.
  cef_standin::CookieManagerImpl::CompleteOnIo(callback);
  return PassRef<CefCookieManager>(manager.get());
}

CEF_STANDIN_ABI CefRequestContext* cef_standin_request_context_get_global() {
  // The temporary reference lasts until the end of the whole expression, so the raw pointer stays
  // valid until PassRef has taken its own reference.
  return PassRef<CefRequestContext>(RuntimeContext::Get().GlobalRequestContext().get());
}

CEF_STANDIN_ABI CefRequestContext* cef_standin_request_context_create(const cef_request_context_settings_t* settings,
                                                                      CefRequestContextHandler* handler) {
  // |settings| is read just below, so a null is refused along with a call before initialization.
  if (!RuntimeContext::Get().initialized() || !settings)
    return nullptr;
  // Every call builds a storage of its own, so contexts made here do not share one, even with
  // equal settings. The cache path is copied out of |settings|.
  scoped_refptr<cef_standin::RequestContextStorage> storage = new cef_standin::RequestContextStorage(
      CefString(&settings->cache_path).ToWString(), settings->persist_session_cookies != 0);
  return PassRef<CefRequestContext>(new cef_standin::RequestContextImpl(storage, handler, false));
}

CEF_STANDIN_ABI CefRequestContext* cef_standin_request_context_create_shared(CefRequestContext* other,
                                                                             CefRequestContextHandler* handler) {
  // Gives null both for a null |other| and for a CefRequestContext of another implementation,
  // which has no storage() to share.
  auto* impl = dynamic_cast<cef_standin::RequestContextImpl*>(other);
  if (!RuntimeContext::Get().initialized() || !impl)
    return nullptr;
  // The new context has its own handler but uses the storage object of |other|, where
  // cef_standin_request_context_create would build a new one.
  return PassRef<CefRequestContext>(new cef_standin::RequestContextImpl(impl->storage(), handler, false));
}

CEF_STANDIN_ABI int cef_standin_register_scheme_handler_factory(const cef_string_t* scheme_name,
                                                                const cef_string_t* domain_name,
                                                                CefSchemeHandlerFactory* factory) {
  CefRefPtr<cef_standin::RequestContextImpl> context = RuntimeContext::Get().GlobalRequestContext();
  // Without a global context the && stops before the call, and the answer is 0, as for a refused
  // registration.
  return context && context->RegisterSchemeHandlerFactory(CefString(scheme_name), CefString(domain_name), factory) ? 1
                                                                                                                   : 0;
}

CEF_STANDIN_ABI int cef_standin_clear_scheme_handler_factories() {
  CefRefPtr<cef_standin::RequestContextImpl> context = RuntimeContext::Get().GlobalRequestContext();
  return context && context->ClearSchemeHandlerFactories() ? 1 : 0;
}

CEF_STANDIN_ABI CefValue* cef_standin_value_create() {
  return PassRef<CefValue>(cef_standin::ValueImpl::Create().get());
}

CEF_STANDIN_ABI CefBinaryValue* cef_standin_binary_value_create(const void* data, size_t data_size) {
  // An empty block is refused, so a caller gets null here and not a binary value of size 0.
  if (!data || data_size == 0)
    return nullptr;
  return PassRef<CefBinaryValue>(cef_standin::BinaryValueImpl::Create(data, data_size).get());
}

CEF_STANDIN_ABI CefDictionaryValue* cef_standin_dictionary_value_create() {
  return PassRef<CefDictionaryValue>(cef_standin::DictionaryValueImpl::Create().get());
}

CEF_STANDIN_ABI CefListValue* cef_standin_list_value_create() {
  return PassRef<CefListValue>(cef_standin::ListValueImpl::Create().get());
}

CEF_STANDIN_ABI CefProcessMessage* cef_standin_process_message_create(const cef_string_t* name) {
  std::wstring text = CefString(name).ToWString();
  // A message must have a name; a null |name| converts to an empty string and is refused here too.
  if (text.empty())
    return nullptr;
  return PassRef<CefProcessMessage>(new cef_standin::ProcessMessageImpl(text));
}

CEF_STANDIN_ABI void cef_standin_message_router_renderer_side(int live) {
  // One entry point carries both events: any nonzero value reports Made, zero reports Gone.
  if (live)
    cef_standin::RendererSideRouters::Made();
  else
    cef_standin::RendererSideRouters::Gone();
}

// A null |url| or |parts| gives 0 before any parsing. The text is taken by its length field, so it
// need not end in a zero.
CEF_STANDIN_ABI int cef_standin_parse_url(const cef_string_t* url, cef_urlparts_t* parts) {
  // Parsed as a browser does: default ports dropped, dot segments resolved.
  return url && parts && cef_standin::UrlParts::Fill(std::wstring(url->str ? url->str : L"", url->length), parts) ? 1
                                                                                                                  : 0;
}

CEF_STANDIN_ABI int cef_standin_create_url(const cef_urlparts_t* parts, cef_string_t* url) {
  std::wstring created;
  // The result is built in a local string, so when Create fails the caller's |url| keeps what it
  // had.
  if (!parts || !url || !cef_standin::UrlParts::Create(*parts, &created))
    return 0;
  // This CefString wraps the caller's struct, so the assignment writes into |url| itself. The
  // contents then belong to the caller, who releases them with cef_string_utf16_clear.
  CefString(url).FromWString(created);
  return 1;
}

CEF_STANDIN_ABI int cef_standin_browser_host_create_browser(const cef_window_info_t* window_info,
                                                            CefClient* client,
                                                            const cef_string_t* url,
                                                            const cef_browser_settings_t* settings,
                                                            CefRequestContext* request_context) {
  // The caller learns only whether the request was taken; no browser is returned, unlike in the
  // sync call below.
  return cef_standin::BrowserCreation::CreateAsync(window_info, client, url, settings, request_context) ? 1 : 0;
}

CEF_STANDIN_ABI CefBrowser* cef_standin_browser_host_create_browser_sync(const cef_window_info_t* window_info,
                                                                         CefClient* client,
                                                                         const cef_string_t* url,
                                                                         const cef_browser_settings_t* settings,
                                                                         CefRequestContext* request_context) {
  // The pointer goes out just as CreateSync returns it: no reference is added here, unlike in the
  // functions that use PassRef.
  return cef_standin::BrowserCreation::CreateSync(window_info, client, url, settings, request_context);
}
