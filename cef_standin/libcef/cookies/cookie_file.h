// The file in which a persistent cookie store keeps its cookies.
//
// Text, UTF-8: a header line, one line per cookie with tab-separated,
// percent-escaped fields, and an "end <count>" line, so a file cut short is
// recognised. Saving writes a temporary file beside the real one and moves
// it over the real one (replace + write-through): a reader sees the old
// file or the new one, never a torn one.
#ifndef CEF_STANDIN_LIBCEF_COOKIES_COOKIE_FILE_H_
#define CEF_STANDIN_LIBCEF_COOKIES_COOKIE_FILE_H_
#pragma once

#include <string>
#include <vector>

#include "libcef/cookies/cookie.h"

namespace cef_standin {
namespace net {

class CookieFile {
 public:
  // Name of the file inside the store's folder.
  static constexpr const wchar_t* kFileName = L"Cookies";

  explicit CookieFile(const std::wstring& folder);

  // False when the file is missing, unreadable or damaged (|damaged| tells
  // which); |cookies| then holds what could be read: each intact line of a
  // damaged or cut-short file, nothing of a file with another header.
  bool Load(std::vector<Cookie>* cookies, bool* damaged = nullptr) const;

  // Creates the folder when needed. False when the file could not be written;
  // the previous file is then left as it was.
  bool Save(const std::vector<Cookie>& cookies) const;

  const std::wstring& path() const { return path_; }

  static std::string Serialize(const std::vector<Cookie>& cookies);
  // False unless |text| is whole and intact; |cookies| gets every intact line either way.
  static bool Deserialize(const std::string& text, std::vector<Cookie>* cookies);

 private:
  static bool EnsureFolder(const std::wstring& folder);

  std::wstring folder_;
  std::wstring path_;
};

}  // namespace net
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_COOKIES_COOKIE_FILE_H_
