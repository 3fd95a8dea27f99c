// Secrets the runtime hands out: the launcher's proof, the developer tools'
// path. 128 bits from the system's random source, as hexadecimal digits.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_RANDOM_TOKEN_H_
#define CEF_STANDIN_LIBCEF_ENGINE_RANDOM_TOKEN_H_
#pragma once

#include <string>

namespace cef_standin {
namespace engine {

// 32 hexadecimal digits; false (and |token| empty) when the random source failed.
bool MakeRandomToken(std::string* token);

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_RANDOM_TOKEN_H_
