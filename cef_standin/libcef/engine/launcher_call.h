// Calling the engine's launcher (engine_launcher.h) and hearing it call back: its command line and
// environment, and the judgement of the line each caller of the launcher port proves itself with.
// Free functions, so the runtime (EngineProcess) and the benchmark that drives the engine alone
// start and recognise the launcher the same way.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_LAUNCHER_CALL_H_
#define CEF_STANDIN_LIBCEF_ENGINE_LAUNCHER_CALL_H_
#pragma once

#include <string>
#include <vector>

namespace cef_standin {
namespace engine {

// Quotes one argument by the rules Wine uses to split a command line.
std::wstring QuoteArgument(const std::string& argument);

// bash running the launcher with the profile folder |unix_profile| and the port |launcher_port|,
// which starts |executable| on its pipe with the engine's switches, then |extra_switches|, on
// about:blank.
std::wstring LauncherCommandLine(const std::string& unix_profile,
                                 unsigned short launcher_port,
                                 const std::string& executable,
                                 const std::vector<std::string>& extra_switches);

// This process's environment with the launcher's secret added, as CreateProcessW takes it.
std::wstring LauncherEnvironment(const std::string& secret);

// Who a caller of the launcher port proved to be by its first line.
enum class LauncherCaller {
  kStranger,  // anything but the secret: another local process
  kWatchdog,
  kEngine,
};

// Whether |said|, what a caller said so far, can be judged: a whole line, or longer than any proof.
bool ProofHeard(const std::string& said, const std::string& secret);
// Judges what a caller said; |after| gets what came after its line (the engine's first bytes).
LauncherCaller JudgeProof(const std::string& said, const std::string& secret, std::string* after);

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_LAUNCHER_CALL_H_
