/*
 * Translates between network error codes and their names through one table, searched from the top
 * in both directions. Whatever the table lacks becomes ERR_FAILED, as text or as code, so a code
 * without a row comes back from a round trip as ERR_FAILED.
 */
#include "libcef/net/net_error_names.h"

#include "include/internal/cef_types.h"

namespace cef_standin {

namespace {

struct NamedError {
  int code;
  const char* name;
};

// One row serves both directions. ERR_FAILED needs none, as both fallbacks yield it; ERR_NONE has
// none either, so Name(0) also gives "ERR_FAILED".
const NamedError kNames[] = {
    {ERR_ABORTED, "ERR_ABORTED"},
    {ERR_INVALID_ARGUMENT, "ERR_INVALID_ARGUMENT"},
    {ERR_FILE_NOT_FOUND, "ERR_FILE_NOT_FOUND"},
    {ERR_TIMED_OUT, "ERR_TIMED_OUT"},
    {ERR_FILE_TOO_BIG, "ERR_FILE_TOO_BIG"},
    {ERR_ACCESS_DENIED, "ERR_ACCESS_DENIED"},
    {ERR_CONNECTION_CLOSED, "ERR_CONNECTION_CLOSED"},
    {ERR_CONNECTION_RESET, "ERR_CONNECTION_RESET"},
    {ERR_CONNECTION_REFUSED, "ERR_CONNECTION_REFUSED"},
    {ERR_CONNECTION_ABORTED, "ERR_CONNECTION_ABORTED"},
    {ERR_CONNECTION_FAILED, "ERR_CONNECTION_FAILED"},
    {ERR_NAME_NOT_RESOLVED, "ERR_NAME_NOT_RESOLVED"},
    {ERR_INTERNET_DISCONNECTED, "ERR_INTERNET_DISCONNECTED"},
    {ERR_SSL_PROTOCOL_ERROR, "ERR_SSL_PROTOCOL_ERROR"},
    {ERR_ADDRESS_INVALID, "ERR_ADDRESS_INVALID"},
    {ERR_ADDRESS_UNREACHABLE, "ERR_ADDRESS_UNREACHABLE"},
    {ERR_INVALID_URL, "ERR_INVALID_URL"},
    {ERR_DISALLOWED_URL_SCHEME, "ERR_DISALLOWED_URL_SCHEME"},
    {ERR_UNKNOWN_URL_SCHEME, "ERR_UNKNOWN_URL_SCHEME"},
    {ERR_TOO_MANY_REDIRECTS, "ERR_TOO_MANY_REDIRECTS"},
    {ERR_UNSAFE_REDIRECT, "ERR_UNSAFE_REDIRECT"},
    {ERR_UNSAFE_PORT, "ERR_UNSAFE_PORT"},
    {ERR_INVALID_RESPONSE, "ERR_INVALID_RESPONSE"},
    {ERR_EMPTY_RESPONSE, "ERR_EMPTY_RESPONSE"},
    {ERR_CERT_COMMON_NAME_INVALID, "ERR_CERT_COMMON_NAME_INVALID"},
    {ERR_CERT_DATE_INVALID, "ERR_CERT_DATE_INVALID"},
    {ERR_CERT_AUTHORITY_INVALID, "ERR_CERT_AUTHORITY_INVALID"},
    {ERR_CACHE_MISS, "ERR_CACHE_MISS"},
    {ERR_INSECURE_RESPONSE, "ERR_INSECURE_RESPONSE"},
};

}  // namespace

std::string NetErrorNames::Name(int error) {
  for (const NamedError& named : kNames) {
    if (named.code == error)
      return named.name;
  }
  return "ERR_FAILED";
}

}  // namespace cef_standin

namespace cef_standin {

int NetErrorNames::Code(const std::string& name) {
  // The five-character compare is valid for shorter names too, even an empty one. What is left
  // after the prefix must match a row exactly, case included: "net::ERR_TIMED_OUT" is found,
  // "err_timed_out" gives ERR_FAILED.
  const std::string bare = name.compare(0, 5, "net::") == 0 ? name.substr(5) : name;
  for (const NamedError& named : kNames) {
    if (bare == named.name)
      return named.code;
  }
  return ERR_FAILED;
}

}  // namespace cef_standin
