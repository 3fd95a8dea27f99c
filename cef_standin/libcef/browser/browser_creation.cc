/*
 * Turns the C structures of a create call into BrowserCreateParams and hands them to
 * BrowserHostImpl. Both entry points pass through MakeParams(), which refuses a bad call before
 * anything is made. CreateAsync() then posts the creation, so its true means accepted, not made;
 * CreateSync() builds the browser within the call and so insists on the UI thread.
 */
#include "libcef/browser/browser_creation.h"

#include "include/base/cef_logging.h"
#include "libcef/browser/browser_host_impl.h"
#include "libcef/process/runtime_context.h"
#include "libcef/threads/thread_registry.h"

namespace cef_standin {

bool BrowserCreation::MakeParams(const cef_window_info_t* window_info,
                                 CefClient* client,
                                 const cef_string_t* url,
                                 const cef_browser_settings_t* settings,
                                 CefRequestContext* request_context,
                                 BrowserCreateParams* params) {
  if (!RuntimeContext::Get().initialized()) {
    LOG(ERROR) << "CefBrowserHost::CreateBrowser: the runtime is not initialized";
    return false;
  }
  if (!window_info) {
    LOG(ERROR) << "CefBrowserHost::CreateBrowser: no window info";
    return false;
  }
  // The values are copied because CreateAsync() uses them after the call has returned, when the
  // caller's structures may be gone.
  params->window_info = CefWindowInfo(*window_info);
  params->client.Reset(client);
  // The length comes from the structure, not from a terminator. A null url or null str gives an
  // empty address, for which Create() starts no load.
  params->url = url && url->str ? std::wstring(url->str, url->length) : std::wstring();
  if (settings)
    params->settings = CefBrowserSettings(*settings);
  params->request_context.Reset(request_context);
  return true;
}

bool BrowserCreation::CreateAsync(const cef_window_info_t* window_info,
                                  CefClient* client,
                                  const cef_string_t* url,
                                  const cef_browser_settings_t* settings,
                                  CefRequestContext* request_context) {
  BrowserCreateParams params;
  if (!MakeParams(window_info, client, url, settings, request_context, &params))
    return false;
  return BrowserHostImpl::CreateLater(params);
}

CefBrowser* BrowserCreation::CreateSync(const cef_window_info_t* window_info,
                                        CefClient* client,
                                        const cef_string_t* url,
                                        const cef_browser_settings_t* settings,
                                        CefRequestContext* request_context) {
  BrowserCreateParams params;
  if (!MakeParams(window_info, client, url, settings, request_context, &params))
    return nullptr;
  if (!ThreadRegistry::Get().CurrentlyOn(TID_UI)) {
    LOG(ERROR) << "CefBrowserHost::CreateBrowserSync: not on the UI thread";
    return nullptr;
  }
  CefRefPtr<BrowserHostImpl> browser = BrowserHostImpl::Create(params);
  if (!browser)
    return nullptr;
  // The local CefRefPtr drops its reference on return, so the caller's has to be added while it
  // still holds the browser.
  CefBrowser* raw = browser.get();
  raw->AddRef();  // the caller's reference
  return raw;
}

}  // namespace cef_standin
