// What a test runs as an engine's launcher is about to connect back: the port
// it will be told, given before the launcher runs, so the test can be the
// other local process that got there first.
#ifndef CEF_STANDIN_LIBCEF_TESTING_ENGINE_LAUNCH_HOOK_H_
#define CEF_STANDIN_LIBCEF_TESTING_ENGINE_LAUNCH_HOOK_H_
#pragma once

namespace cef_standin {

// On the thread that starts the engine.
void RunEngineLaunchHook(unsigned short launcher_port);

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_TESTING_ENGINE_LAUNCH_HOOK_H_
