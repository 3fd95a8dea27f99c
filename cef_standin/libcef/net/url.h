// An absolute URL split into its parts, and relative references resolved
// against one. Enough of the URL standard for what the runtime loads:
// hierarchical schemes (http, https, ftp, file, custom standard schemes)
// and the opaque ones (about:, data:, mailto:, tencent:...).
#ifndef CEF_STANDIN_LIBCEF_NET_URL_H_
#define CEF_STANDIN_LIBCEF_NET_URL_H_
#pragma once

#include <string>

namespace cef_standin {
namespace net {

class Url {
 public:
  Url() = default;

  // An invalid Url when |text| has no scheme or a broken
  // authority. Scheme and host are lower-cased; the fragment is dropped from
  // Canonical() but kept in fragment().
  static Url Parse(const std::wstring& text);

  // |reference| read relative to |base| (a Location header, a link).
  static Url Resolve(const Url& base, const std::wstring& reference);

  // http, https, ftp, ws, wss and file (lower case): URLs with an authority
  // and a path whatever is written, and a host for all but file.
  static bool IsSpecialScheme(const std::wstring& scheme);

  bool is_valid() const { return valid_; }
  // "//" after the scheme: the URL has an authority and a path.
  bool is_hierarchical() const { return hierarchical_; }
  bool IsHttp() const { return scheme_ == L"http" || scheme_ == L"https"; }

  const std::wstring& scheme() const { return scheme_; }
  const std::wstring& username() const { return username_; }
  const std::wstring& password() const { return password_; }
  const std::wstring& host() const { return host_; }
  // As written; empty when the URL gives none.
  const std::wstring& port() const { return port_; }
  // The port in use: the given one or the scheme's default (0 when unknown).
  int EffectivePort() const;
  // Path; "/" for a hierarchical URL without one. For an opaque URL, what
  // follows the scheme's colon up to the query.
  const std::wstring& path() const { return path_; }
  // Without the leading '?'.
  const std::wstring& query() const { return query_; }
  const std::wstring& fragment() const { return fragment_; }
  bool has_query() const { return has_query_; }

  // scheme://host[:port] for hierarchical URLs, empty otherwise.
  std::wstring Origin() const;
  // Path and query, as sent in an HTTP request line.
  std::wstring PathAndQuery() const;
  // The normalised URL without its fragment.
  std::wstring Canonical() const;
  // Canonical() plus "#fragment" when there is one.
  std::wstring CanonicalWithFragment() const;

 private:
  bool ParseHierarchical(const std::wstring& rest);
  bool ParseAuthority(const std::wstring& authority);
  void SplitPathQuery(const std::wstring& rest);

  bool valid_ = false;
  bool hierarchical_ = false;
  bool has_query_ = false;
  std::wstring scheme_;
  std::wstring username_;
  std::wstring password_;
  std::wstring host_;
  std::wstring port_;
  std::wstring path_;
  std::wstring query_;
  std::wstring fragment_;
};

}  // namespace net
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_NET_URL_H_
