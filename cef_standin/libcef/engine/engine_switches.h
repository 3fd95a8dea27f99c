// The switches of every start of the engine, one list for the runtime and for
// the benchmark that drives the engine alone, so both start the same engine.
// How each reaches the engine's protocol is its own: the runtime through the
// engine's pipe (no port), the benchmark through a port.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_ENGINE_SWITCHES_H_
#define CEF_STANDIN_LIBCEF_ENGINE_ENGINE_SWITCHES_H_
#pragma once

namespace cef_standin {
namespace engine {

// Headless, no traffic of its own (updates, sync, metrics, first-run pages),
// history moves that load their pages again, as CEF's do (no back-forward
// cache), and no popup blocker of the engine's: OnBeforePopup decides about
// every window.
inline const char* const kEngineSwitches[] = {"--headless=new",
                                              "--no-first-run",
                                              "--no-default-browser-check",
                                              "--disable-background-networking",
                                              "--disable-component-update",
                                              "--disable-sync",
                                              "--disable-quic",
                                              "--disable-features=BackForwardCache",
                                              "--disable-breakpad",
                                              "--disable-popup-blocking",
                                              "--metrics-recording-only",
                                              "--mute-audio",
                                              "--password-store=basic",
                                              "--use-mock-keychain"};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_ENGINE_SWITCHES_H_
