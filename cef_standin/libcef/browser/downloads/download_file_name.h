// The name a download is suggested under, found and cleaned as a browser
// does: Content-Disposition's filename* (RFC 5987), else its filename,
// else the URL's last path segment, else "download"; then only the last
// path component, no characters Windows forbids and no marks that reorder
// how it shows, at most 128 characters (a short extension kept), no leading
// or trailing dots and spaces, no reserved device names.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_DOWNLOADS_DOWNLOAD_FILE_NAME_H_
#define CEF_STANDIN_LIBCEF_BROWSER_DOWNLOADS_DOWNLOAD_FILE_NAME_H_
#pragma once

#include <string>

namespace cef_standin {

class DownloadFileName {
 public:
  static std::wstring Suggest(const std::string& content_disposition, const std::wstring& url);
  static std::wstring Clean(const std::wstring& name);
  // True when the header asks for a download ("attachment; ...").
  static bool IsAttachment(const std::string& content_disposition);

 private:
  // The value of |parameter| in the header (quotes removed), or empty.
  static std::string Parameter(const std::string& header, const std::string& parameter);
  static std::wstring DecodeExtendedValue(const std::string& value);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_DOWNLOADS_DOWNLOAD_FILE_NAME_H_
