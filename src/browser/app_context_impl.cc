/*
 * Holds the browser process's fixed choices and brackets the life of the runtime. The settings are
 * filled first and handed to Initialize, which starts the runtime and then creates the window
 * manager; Shutdown undoes both in reverse order. Download paths come from a replaceable folder
 * lookup, so they don't depend on the runtime's start having succeeded.
 */
#include "src/browser/app_context_impl.h"

#include <shlobj.h>

#include "src/browser/download_file_name.h"
#include "src/browser/window_manager.h"

#ifndef SERVICE_HOST
#error "SERVICE_HOST must name the order service's host"
#endif

AppContextImpl::AppContextImpl(CefRefPtr<CefCommandLine> command_line,
                               bool quit_on_last_window,
                               DocumentsFolderLookup documents_folder_lookup)
    : command_line_(command_line),
      quit_on_last_window_(quit_on_last_window),
      start_url_(std::string("http://") + SERVICE_HOST + "/account/Login"),
      background_color_(0xFFFFFFFF),
      documents_folder_lookup_(documents_folder_lookup) {}

AppContextImpl::~AppContextImpl() = default;

HRESULT AppContextImpl::LookUpDocumentsFolder(wchar_t* folder) {
  return SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder);
}

std::string AppContextImpl::DownloadPathFor(const std::string& file_name) {
  wchar_t folder[MAX_PATH] = {};
  // An empty result signals failure, so callers must check for it before using the path.
  if (FAILED(documents_folder_lookup_(folder)))
    return std::string();
  // The folder is converted from UTF-16 to UTF-8 before joining. With folder C:\Docs and a cleaned
  // name of a.pdf the result is C:\Docs\a.pdf.
  return CefString(folder).ToString() + "\\" + SafeDownloadFileName(file_name);
}

std::string AppContextImpl::StartUrl() {
  return start_url_;
}

cef_color_t AppContextImpl::BackgroundColor() {
  return background_color_;
}

void AppContextImpl::FillSettings(CefSettings& settings) {
  CefString(&settings.locale) = "zh-CN";
  settings.log_severity = LOGSEVERITY_DISABLE;
  settings.background_color = BackgroundColor();
}

WindowManager* AppContextImpl::GetWindowManager() {
  return window_manager_.get();
}

bool AppContextImpl::Initialize(const CefMainArgs& args,
                                const CefSettings& settings,
                                CefRefPtr<CefApp> application,
                                void* windows_sandbox_info) {
  // On failure the window manager stays null, and GetWindowManager reports that to callers.
  if (!CefInitialize(args, settings, application, windows_sandbox_info))
    return false;
  window_manager_ = std::make_unique<WindowManager>(quit_on_last_window_);
  return true;
}

void AppContextImpl::Shutdown() {
  window_manager_.reset();  // Root windows, the request context and the hidden window go first.
  CefShutdown();
}
