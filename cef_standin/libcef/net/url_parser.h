// A small URL parser: scheme, authority (user, password, host, port), path
// and query. Scheme and host are lower-cased; the fragment is dropped from
// the parts but kept in the spec.
#ifndef CEF_STANDIN_LIBCEF_NET_URL_PARSER_H_
#define CEF_STANDIN_LIBCEF_NET_URL_PARSER_H_
#pragma once

#include <string>

namespace cef_standin {

struct ParsedUrl {
  std::string spec;  // canonical form
  std::string scheme;
  std::string username;
  std::string password;
  std::string host;
  std::string port;    // as written; empty when absent
  std::string origin;  // "scheme://host[:port]/" for URLs with a host
  std::string path;
  std::string query;
  std::string fragment;
  bool has_authority = false;

  // Port number, from the URL or the scheme's default; -1 when unknown.
  int EffectivePort() const;
};

// False for text that is not an absolute URL.
bool ParseUrl(const std::string& text, ParsedUrl* url);

// Builds the canonical spec from the parts; false without a scheme, or
// without a host for a scheme that needs one.
bool BuildUrl(const ParsedUrl& parts, std::string* spec);

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_NET_URL_PARSER_H_
