// The outcome of one main-frame load, handed to the UI thread.
#ifndef CEF_STANDIN_LIBCEF_BROWSER_LOAD_RESULT_H_
#define CEF_STANDIN_LIBCEF_BROWSER_LOAD_RESULT_H_
#pragma once

#include <string>

#include "libcef/net/html_reader.h"
#include "libcef/net/http_types.h"

namespace cef_standin {

struct LoadResult {
  int error = 0;   // cef_errorcode_t; 0 when the page loaded
  int status = 0;  // HTTP status; 0 for pages that are not from HTTP
  std::wstring requested_url;
  std::wstring url;  // final URL (after redirects), or the failed URL
  net::HtmlDocument document;
  net::HttpResponse response;  // for HTTP loads
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_BROWSER_LOAD_RESULT_H_
