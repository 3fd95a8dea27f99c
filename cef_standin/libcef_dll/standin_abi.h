// The entry points of libcef.dll that the wrapper library calls. Both sides
// are built with the same compiler and headers, so interface pointers cross
// as they are.
//
// Reference rule: an object returned by a cef_standin_* function carries one
// reference that the caller takes over (see AdoptRef in the wrapper); an
// object passed in stays owned by the caller, and libcef takes its own
// reference when it keeps it.
#ifndef CEF_STANDIN_LIBCEF_DLL_STANDIN_ABI_H_
#define CEF_STANDIN_LIBCEF_DLL_STANDIN_ABI_H_
#pragma once

#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_command_line.h"
#include "include/cef_cookie.h"
#include "include/cef_process_message.h"
#include "include/cef_request_context.h"
#include "include/cef_scheme.h"
#include "include/cef_task.h"
#include "include/cef_values.h"
#include "include/internal/cef_export.h"

#define CEF_STANDIN_ABI extern "C" CEF_EXPORT

// Process and context.
CEF_STANDIN_ABI int cef_standin_execute_process(const cef_main_args_t* args,
                                                CefApp* application,
                                                void* windows_sandbox_info);
CEF_STANDIN_ABI int cef_standin_initialize(const cef_main_args_t* args,
                                           const cef_settings_t* settings,
                                           CefApp* application,
                                           void* windows_sandbox_info);
CEF_STANDIN_ABI void cef_standin_shutdown();
CEF_STANDIN_ABI void cef_standin_do_message_loop_work();
CEF_STANDIN_ABI void cef_standin_run_message_loop();
CEF_STANDIN_ABI void cef_standin_quit_message_loop();
CEF_STANDIN_ABI void cef_standin_set_os_modal_loop(int os_modal_loop);
CEF_STANDIN_ABI void cef_standin_enable_highdpi_support();

// Command lines.
CEF_STANDIN_ABI CefCommandLine* cef_standin_command_line_create();
CEF_STANDIN_ABI CefCommandLine* cef_standin_command_line_get_global();

// Threads and tasks.
CEF_STANDIN_ABI int cef_standin_currently_on(cef_thread_id_t thread_id);
CEF_STANDIN_ABI int cef_standin_post_task(cef_thread_id_t thread_id, CefTask* task, int64 delay_ms);
CEF_STANDIN_ABI CefTaskRunner* cef_standin_task_runner_get_for_current_thread();
CEF_STANDIN_ABI CefTaskRunner* cef_standin_task_runner_get_for_thread(cef_thread_id_t thread_id);

// Cookies, request contexts and scheme handlers.
CEF_STANDIN_ABI CefCookieManager* cef_standin_cookie_manager_get_global(CefCompletionCallback* callback);
CEF_STANDIN_ABI CefCookieManager* cef_standin_cookie_manager_create(const cef_string_t* path,
                                                                    int persist_session_cookies,
                                                                    CefCompletionCallback* callback);
CEF_STANDIN_ABI CefRequestContext* cef_standin_request_context_get_global();
CEF_STANDIN_ABI CefRequestContext* cef_standin_request_context_create(const cef_request_context_settings_t* settings,
                                                                      CefRequestContextHandler* handler);
CEF_STANDIN_ABI CefRequestContext* cef_standin_request_context_create_shared(CefRequestContext* other,
                                                                             CefRequestContextHandler* handler);
CEF_STANDIN_ABI int cef_standin_register_scheme_handler_factory(const cef_string_t* scheme_name,
                                                                const cef_string_t* domain_name,
                                                                CefSchemeHandlerFactory* factory);
CEF_STANDIN_ABI int cef_standin_clear_scheme_handler_factories();

// Values and process messages.
CEF_STANDIN_ABI CefValue* cef_standin_value_create();
CEF_STANDIN_ABI CefBinaryValue* cef_standin_binary_value_create(const void* data, size_t data_size);
CEF_STANDIN_ABI CefDictionaryValue* cef_standin_dictionary_value_create();
CEF_STANDIN_ABI CefListValue* cef_standin_list_value_create();
CEF_STANDIN_ABI CefProcessMessage* cef_standin_process_message_create(const cef_string_t* name);
// The application made (|live| 1) or dropped (0) a renderer side of the message router.
CEF_STANDIN_ABI void cef_standin_message_router_renderer_side(int live);

// URLs.
CEF_STANDIN_ABI int cef_standin_parse_url(const cef_string_t* url, cef_urlparts_t* parts);
CEF_STANDIN_ABI int cef_standin_create_url(const cef_urlparts_t* parts, cef_string_t* url);

// Browsers (the browser runtime comes with a later step; these fail cleanly).
CEF_STANDIN_ABI int cef_standin_browser_host_create_browser(const cef_window_info_t* window_info,
                                                            CefClient* client,
                                                            const cef_string_t* url,
                                                            const cef_browser_settings_t* settings,
                                                            CefRequestContext* request_context);
CEF_STANDIN_ABI CefBrowser* cef_standin_browser_host_create_browser_sync(const cef_window_info_t* window_info,
                                                                         CefClient* client,
                                                                         const cef_string_t* url,
                                                                         const cef_browser_settings_t* settings,
                                                                         CefRequestContext* request_context);

#endif  // CEF_STANDIN_LIBCEF_DLL_STANDIN_ABI_H_
