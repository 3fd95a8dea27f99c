#ifndef CEF_INCLUDE_CEF_PARSER_H_
#define CEF_INCLUDE_CEF_PARSER_H_
#pragma once

#include "include/cef_base.h"

// Splits an absolute URL into its parts; false when it is not a valid URL.
bool CefParseURL(const CefString& url, CefURLParts& parts);

// Builds a URL from |parts|: its full URL field, or at least scheme and host.
bool CefCreateURL(const CefURLParts& parts, CefString& url);

// The MIME type of a file extension, empty when unknown.
CefString CefGetMimeType(const CefString& extension);

// Percent-encodes |text| (UTF-8); |use_plus| writes spaces as '+'.
CefString CefURIEncode(const CefString& text, bool use_plus);

// Undoes percent-encoding as |unescape_rule| (cef_uri_unescape_rule_t) says.
CefString CefURIDecode(const CefString& text, bool convert_to_utf8, cef_uri_unescape_rule_t unescape_rule);

#endif  // CEF_INCLUDE_CEF_PARSER_H_
