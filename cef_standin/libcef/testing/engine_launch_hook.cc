/*
 * Holds one process-wide function pointer that a test sets and the engine's start calls with the
 * launcher's port.
 */
#include "libcef/testing/engine_launch_hook.h"

#include <atomic>

#include "cef_standin/browser_test_api.h"

namespace cef_standin {

namespace {

std::atomic<void (*)(unsigned short)> g_hook{nullptr};

}  // namespace

void RunEngineLaunchHook(unsigned short launcher_port) {
  // Loaded once into a local, so a concurrent reset to null cannot come between the test and the
  // call.
  if (void (*hook)(unsigned short) = g_hook.load())
    hook(launcher_port);
}

namespace browser_test {

void SetEngineLaunchHook(void (*hook)(unsigned short launcher_port)) {
  g_hook = hook;
}

}  // namespace browser_test
}  // namespace cef_standin
