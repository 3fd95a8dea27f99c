#ifndef MORNIX_SRC_BROWSER_APP_CONTEXT_IMPL_H_
#define MORNIX_SRC_BROWSER_APP_CONTEXT_IMPL_H_

#include <windows.h>

#include <memory>
#include <string>

#include "include/cef_command_line.h"
#include "src/browser/app_context.h"

// The browser process's context. Nothing is read from the command line: every choice is fixed.
class AppContextImpl : public AppContext {
 public:
  // Fills a MAX_PATH buffer with the Documents folder; a negative result means failure.
  using DocumentsFolderLookup = HRESULT (*)(wchar_t* folder);

  AppContextImpl(CefRefPtr<CefCommandLine> command_line,
                 bool quit_on_last_window,
                 DocumentsFolderLookup documents_folder_lookup = &LookUpDocumentsFolder);
  ~AppContextImpl() override;

  std::string DownloadPathFor(const std::string& file_name) override;
  std::string StartUrl() override;
  cef_color_t BackgroundColor() override;
  void FillSettings(CefSettings& settings) override;
  WindowManager* GetWindowManager() override;

  // Initialises the runtime and, on success, creates the window manager.
  bool Initialize(const CefMainArgs& args,
                  const CefSettings& settings,
                  CefRefPtr<CefApp> application,
                  void* windows_sandbox_info);
  // Deletes the window manager, then shuts the runtime down.
  void Shutdown();

  // The user's Documents folder, created when missing.
  static HRESULT LookUpDocumentsFolder(wchar_t* folder);

 private:
  CefRefPtr<CefCommandLine> command_line_;
  const bool quit_on_last_window_;
  const std::string start_url_;
  const cef_color_t background_color_;
  const DocumentsFolderLookup documents_folder_lookup_;
  std::unique_ptr<WindowManager> window_manager_;
};

#endif  // MORNIX_SRC_BROWSER_APP_CONTEXT_IMPL_H_
