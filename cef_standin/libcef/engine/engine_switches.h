// The switches of every start of the engine, one list (engine_switches.inc) for
// the runtime, the benchmark that drives the engine alone and the test scripts'
// shared engine, so all start the same engine.
// How each reaches the engine's protocol is its own: the runtime and the
// benchmark through the engine's pipe (no port, engine_launcher.h), the tests'
// shared engine through a port.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_ENGINE_SWITCHES_H_
#define CEF_STANDIN_LIBCEF_ENGINE_ENGINE_SWITCHES_H_
#pragma once

namespace cef_standin {
namespace engine {

inline const char* const kEngineSwitches[] = {
#include "engine_switches.inc"  // beside this header, whoever includes it
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_ENGINE_SWITCHES_H_
