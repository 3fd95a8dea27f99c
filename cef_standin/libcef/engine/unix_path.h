// The Linux path Wine maps a Windows path to (drive C: to the prefix, Z: to
// the root), for paths handed to the engine, a Linux program.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_UNIX_PATH_H_
#define CEF_STANDIN_LIBCEF_ENGINE_UNIX_PATH_H_
#pragma once

#include <string>

namespace cef_standin {
namespace engine {

// Wine's own answer; empty outside Wine or for a path it cannot map.
std::string UnixPath(const std::wstring& windows_path);

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_UNIX_PATH_H_
