// The engine's process: Debian's chromium, headless, started through a
// small bash launcher that is also its watchdog. The launcher connects back
// to a loopback port of this process twice, proving each time the secret it
// was given: the watchdog connection, which it reads; when this process ends
// in any way (also kill -9) it closes and the launcher ends the engine and
// removes its profile folder; and the engine's connection, which the engine
// gets as its protocol pipe (--remote-debugging-pipe: file descriptors 3 and
// 4), so the engine opens no port anyone else could use. Under Wine a Linux
// process cannot be waited on or terminated by handle, and Wine's pipes do
// not reach Linux programs, so the connections are the only hold on it.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_ENGINE_PROCESS_H_
#define CEF_STANDIN_LIBCEF_ENGINE_ENGINE_PROCESS_H_
#pragma once

#include <windows.h>
#include <winsock2.h>

#include <memory>
#include <string>
#include <vector>

#include "libcef/engine/message_transport.h"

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

// Reads a DevToolsActivePort file (port, then the browser's path) of an engine started with a
// port (the tests' shared one); false while it is missing or not whole.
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
  // Waits at most |timeout_ms| for the launcher's two connections; the engine's, framed as its
  // pipe. Null with |error| when the launcher ended first or took too long. The engine may still
  // be starting: it answers once it is up.
  std::unique_ptr<MessageTransport> WaitForPipe(unsigned timeout_ms, std::string* error);
  // Why the engine gave no first answer (|reply_error|): it ended at start, with its exit status
  // and the last line it wrote, or it did not start.
  std::string StartFailure(const std::string& reply_error);
  // Closes the watchdog's connection: the launcher ends the engine (if
  // still running) and removes the profile folder.
  void Release();

  const std::wstring& profile_folder() const { return profile_; }

 private:
  // Names a fresh profile folder in the temporary folder; the launcher makes it.
  bool NameProfileFolder(std::string* unix_path, std::string* error);
  std::string ExitReport();
  bool Exited();
  bool ListenForLauncher(std::string* error);

  // A connection to the launcher's port that has not proved itself yet.
  struct Caller {
    SOCKET socket;
    std::string said;
    ULONGLONG deadline;
  };
  // Waits at most |wait_ms| for a new caller or for what callers say; judges each whole line.
  void HearCallers(unsigned wait_ms);
  // A caller's first line: the secret and the connection it is. Anything else closes it.
  void Judge(Caller* caller);
  void CloseCallers();

  std::wstring profile_;  // Windows path
  std::string executable_;
  std::string secret_;  // the launcher proves it on both its connections
  bool winsock_started_ = false;
  SOCKET listener_ = INVALID_SOCKET;
  unsigned short launcher_port_ = 0;
  std::vector<Caller> callers_;
  SOCKET watchdog_ = INVALID_SOCKET;  // the launcher's connection, kept to the end
  SOCKET pipe_ = INVALID_SOCKET;      // the engine's, until handed to its transport
  std::string pipe_read_;             // read from the engine's connection past the proof

  EngineProcess(const EngineProcess&) = delete;
  EngineProcess& operator=(const EngineProcess&) = delete;
};

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_ENGINE_PROCESS_H_
