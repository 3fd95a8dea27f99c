// The engine's process: Debian's chromium, headless, started through a
// small bash launcher that is also its watchdog. The launcher connects back
// to a loopback port of this process and reads that connection; when this
// process ends in any way (also kill -9) the connection closes and the
// launcher ends the engine and removes its profile folder. Under Wine a
// Linux process cannot be waited on or terminated by handle, and Wine's
// pipes do not reach Linux programs, so the connection is the only hold on
// it.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_ENGINE_PROCESS_H_
#define CEF_STANDIN_LIBCEF_ENGINE_ENGINE_PROCESS_H_
#pragma once

#include <windows.h>
#include <winsock2.h>

#include <string>
#include <vector>

namespace cef_standin {
namespace engine {

struct EngineOptions {
  std::string executable;             // Linux path of the engine
  std::vector<std::string> switches;  // besides the ones every start has
};

struct EngineEndpoint {
  unsigned short port = 0;
  std::string browser_path;  // the browser target's WebSocket path
};

// Reads a DevToolsActivePort file (port, then the browser's path); false
// while it is missing or not whole.
bool ReadEndpointFile(const std::wstring& path, EngineEndpoint* endpoint);

class EngineProcess {
 public:
  // The engine named by CEF_STANDIN_ENGINE, else Debian's chromium.
  static std::string DefaultExecutable();

  EngineProcess() = default;
  // Release()s the watchdog.
  ~EngineProcess();

  // Starts the launcher with a fresh profile folder; does not wait for the
  // engine. False with |error| when nothing could be started.
  bool Launch(const EngineOptions& options, std::string* error);
  // Waits at most |timeout_ms| for the engine to name its DevTools
  // endpoint. False with |error| when it ended first or took too long.
  bool WaitForEndpoint(unsigned timeout_ms, EngineEndpoint* endpoint, std::string* error);
  // Closes the watchdog's connection: the launcher ends the engine (if
  // still running) and removes the profile folder.
  void Release();

  const std::wstring& profile_folder() const { return profile_; }

 private:
  // Names a fresh profile folder in the temporary folder; the launcher makes it.
  bool NameProfileFolder(std::string* unix_path, std::string* error);
  std::string ExitReport();
  bool ListenForWatchdog(std::string* error);
  // Takes the launcher's connection if it is there (waits 10 ms at most); a connection that
  // does not prove the secret is closed.
  void AcceptWatchdog();
  bool ProvesSecret(SOCKET connection);

  std::wstring profile_;  // Windows path
  std::string executable_;
  std::string secret_;  // the launcher proves it on the watchdog connection
  bool winsock_started_ = false;
  SOCKET listener_ = INVALID_SOCKET;
  SOCKET watchdog_ = INVALID_SOCKET;  // the launcher's connection, kept to the end
  unsigned short watchdog_port_ = 0;

  EngineProcess(const EngineProcess&) = delete;
  EngineProcess& operator=(const EngineProcess&) = delete;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_ENGINE_PROCESS_H_
