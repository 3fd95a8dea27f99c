// The folder the engine writes downloads into, one per runtime process:
// %TEMP%\cef_standin_downloads_<pid>, made when first asked for and removed
// with whatever is left in it at CefShutdown. The engine (a Linux program)
// gets its Linux path; the runtime moves each finished file out of it.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_DOWNLOAD_FOLDER_H_
#define CEF_STANDIN_LIBCEF_ENGINE_DOWNLOAD_FOLDER_H_
#pragma once

#include <string>

namespace cef_standin {
namespace engine {

class DownloadFolder {
 public:
  // The folder's Linux path, made on first use; empty when it cannot be made or named.
  static std::string EnginePath();
  // Where the engine writes the download |guid|.
  static std::wstring FileOf(const std::string& guid);
  // Removes the folder and everything in it.
  static void Remove();

 private:
  static std::wstring WindowsPath();
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_DOWNLOAD_FOLDER_H_
