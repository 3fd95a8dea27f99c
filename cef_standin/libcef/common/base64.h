// Standard base64 (RFC 4648 alphabet, '=' padding): the images the engine
// sends, and the data: URLs the runtime makes.
#ifndef CEF_STANDIN_LIBCEF_COMMON_BASE64_H_
#define CEF_STANDIN_LIBCEF_COMMON_BASE64_H_
#pragma once

#include <string>

namespace cef_standin {

// Padding optional, but complete where it is given; false (|bytes|
// unspecified) on a character outside the alphabet (also white space),
// anything after the padding, or a lone last character.
bool DecodeBase64(const std::string& text, std::string* bytes);

// Padded to a multiple of four characters.
std::string EncodeBase64(const std::string& bytes);

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_COMMON_BASE64_H_
