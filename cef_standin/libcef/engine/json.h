// The JSON library of the engine side (Debian's nlohmann-json, header only).
#ifndef CEF_STANDIN_LIBCEF_ENGINE_JSON_H_
#define CEF_STANDIN_LIBCEF_ENGINE_JSON_H_
#pragma once

#include <nlohmann/json.hpp>

namespace cef_standin {
namespace engine {

using Json = nlohmann::json;

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_JSON_H_
