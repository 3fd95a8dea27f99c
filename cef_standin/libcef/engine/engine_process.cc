/*
 * Starts the engine through a launcher and ends up holding two proven loopback sockets, one kept
 * as watchdog and one handed out as the message transport. Launch names a profile folder, makes a
 * secret, opens the listener and starts the launcher; WaitForPipe must follow it and does the
 * accepting and reading on the caller's thread, in short select rounds. Connections stay in the
 * caller list until their first line is judged against the secret. The profile folder also carries
 * news back: a file named "exited" there marks the end of the engine, and both waiting and failure
 * reports look for it.
 */
#include "libcef/engine/engine_process.h"

#include "libcef/process/runtime_observer.h"

#include <ws2tcpip.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "libcef/common/utf_conversion.h"
#include "libcef/engine/launcher_call.h"
#include "libcef/engine/pipe_socket.h"
#include "libcef/engine/random_token.h"
#include "libcef/engine/unix_path.h"

namespace cef_standin {
namespace engine {

namespace {

const char kDefaultEngine[] = "/usr/bin/chromium";

// A caller proves itself at once: the launcher writes its line as soon as it connected.
constexpr unsigned kProofWaitMs = 3000;
// After a lost first answer, how long the engine's exit status may take to be written.
constexpr unsigned kExitStatusWaitMs = 3000;

// A file that is missing or cannot be opened reads as an empty string, so callers cannot tell it
// from an empty file.
std::string ReadFile(const std::wstring& path) {
  std::ifstream file(path.c_str(), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

std::string EngineProcess::DefaultExecutable() {
  RuntimeObserver* observer = RuntimeObserver::Get();
  const std::string other = observer ? observer->EngineExecutable() : std::string();
  return other.empty() ? kDefaultEngine : other;
}

EngineProcess::~EngineProcess() {
  Release();
}

bool EngineProcess::NameProfileFolder(std::string* unix_path, std::string* error) {
  // Shared by all instances in the process: with the process id it keeps two engines of one
  // process in separate folders, e.g. "cef_standin_engine_1234_1" and then "..._2".
  static std::atomic<int> serial{0};
  wchar_t temp[MAX_PATH];
  const DWORD length = GetTempPathW(MAX_PATH, temp);
  // When the buffer is too small, GetTempPathW returns the size it needs instead of failing, so a
  // large value also means temp was not filled.
  if (length == 0 || length >= MAX_PATH) {
    *error = "no temporary folder";
    return false;
  }
  const std::wstring name =
      L"cef_standin_engine_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++serial);
  // GetTempPathW's result ends in a backslash, so the name is appended directly.
  profile_ = std::wstring(temp) + name;
  const std::string unix_temp = UnixPath(temp);
  if (unix_temp.empty()) {
    *error = "the engine runs only under Wine (no Linux path for " + ToUtf8(temp) + ")";
    return false;
  }
  *unix_path = unix_temp + (unix_temp.back() == '/' ? "" : "/") + ToUtf8(name);
  return true;
}

bool EngineProcess::Launch(const EngineOptions& options, std::string* error) {
  std::string unix_profile;
  if (!NameProfileFolder(&unix_profile, error))
    return false;
  executable_ = options.executable;
  if (!MakeRandomToken(&secret_)) {
    *error = "no random secret for the engine's launcher";
    return false;
  }
  // Must come before the command line is built, because the port chosen here is passed in it.
  if (!ListenForLauncher(error))
    return false;
  if (RuntimeObserver* observer = RuntimeObserver::Get())
    observer->OnEngineLaunch(launcher_port_);
  std::wstring command = LauncherCommandLine(unix_profile, launcher_port_, options.executable, options.switches);
  // The secret travels in the environment block, while the port and profile path go on the command
  // line.
  std::wstring environment = LauncherEnvironment(secret_);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  // CreateProcessW may write into the command buffer, hence the mutable string. The environment is
  // wide text, which it accepts only with CREATE_UNICODE_ENVIRONMENT.
  const BOOL started = CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                                      &environment[0], nullptr, &startup, &process);
  if (!started) {
    *error = "the engine's launcher /bin/bash could not be started (error " + std::to_string(GetLastError()) + ")";
    Release();
    return false;
  }
  // Neither handle can be waited on for a Linux process: the watchdog connection stands for it.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool ReadEndpointFile(const std::wstring& path, EngineEndpoint* endpoint) {
  std::istringstream lines(ReadFile(path));
  std::string port_line, path_line;
  if (!std::getline(lines, port_line) || !std::getline(lines, path_line))
    return false;  // not (fully) written yet
  // atoi gives 0 for text that is no number, which the range check below refuses. The lines
  // "41000" and "/devtools/browser/ab" give port 41000 and that path; on failure the endpoint is
  // left untouched.
  const int port = std::atoi(port_line.c_str());
  if (port <= 0 || port > 65535 || path_line.compare(0, 1, "/") != 0)
    return false;
  endpoint->port = static_cast<unsigned short>(port);
  endpoint->browser_path = path_line;
  return true;
}

// With "127\n" in the status file and "a\nb\n" in the log, the report is "exit status 127, no such
// program: b". Trailing line ends are stripped first, or the search for the last line would find
// an empty one.
std::string EngineProcess::ExitReport() {
  std::string status = ReadFile(profile_ + L"\\exited");
  while (!status.empty() && (status.back() == '\n' || status.back() == '\r'))
    status.pop_back();
  std::string log = ReadFile(profile_ + L"\\engine.log");
  while (!log.empty() && (log.back() == '\n' || log.back() == '\r'))
    log.pop_back();
  const size_t last_line = log.rfind('\n');
  if (last_line != std::string::npos)
    log = log.substr(last_line + 1);
  std::string report = "exit status " + status;
  // 127 is the shell's status for a command it could not find.
  if (status == "127")
    report += ", no such program";
  if (!log.empty())
    report += ": " + log;
  return report;
}

bool EngineProcess::Exited() {
  // Only the file's existence counts. The folder name is new for each launch, so a file from an
  // earlier run is not mistaken for this one's.
  return GetFileAttributesW((profile_ + L"\\exited").c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::unique_ptr<MessageTransport> EngineProcess::WaitForPipe(unsigned timeout_ms, std::string* error) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  // The two connections may arrive in either order.
  while (watchdog_ == INVALID_SOCKET || pipe_ == INVALID_SOCKET) {
    // Checked before the deadline, so an engine that ended is reported with its status and not as
    // a timeout.
    if (Exited()) {
      *error = "the browser engine " + executable_ + " ended at start (" + ExitReport() + ")";
      return nullptr;
    }
    if (GetTickCount64() >= deadline) {
      *error =
          "the browser engine " + executable_ + " did not start within " + std::to_string(timeout_ms / 1000) + " s";
      return nullptr;
    }
    HearCallers(100);
  }
  // One launcher, two connections: nobody else is heard from now on.
  CloseCallers();
  closesocket(listener_);
  listener_ = INVALID_SOCKET;
  // The transport takes over the socket and the bytes already read past the proof line, which
  // would otherwise be missing from the start of the stream. Clearing pipe_ afterwards keeps
  // Release from closing a socket it no longer owns.
  std::unique_ptr<MessageTransport> transport(new PipeSocket(pipe_, std::move(pipe_read_)));
  pipe_ = INVALID_SOCKET;
  return transport;
}

std::string EngineProcess::StartFailure(const std::string& reply_error) {
  // A connection lost at start is the engine ending: its status is written right after.
  const ULONGLONG deadline = GetTickCount64() + kExitStatusWaitMs;
  while (!Exited() && GetTickCount64() < deadline)
    Sleep(10);
  // Asked again because the loop also ends when the time is up.
  if (Exited())
    return "the browser engine " + executable_ + " ended at start (" + ExitReport() + ")";
  return "the browser engine " + executable_ + " did not answer: " + reply_error;
}

bool EngineProcess::ListenForLauncher(std::string* error) {
  WSADATA data;
  winsock_started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof(address);
  // The port in address is still 0, so bind lets the system pick a free one; getsockname then
  // writes the chosen port back into address.
  if (listener_ == INVALID_SOCKET || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    *error = "no loopback port for the engine's launcher";
    return false;
  }
  launcher_port_ = ntohs(address.sin_port);
  return true;
}

void EngineProcess::HearCallers(unsigned wait_ms) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(listener_, &readable);
  for (const Caller& caller : callers_)
    FD_SET(caller.socket, &readable);
  // The whole wait goes into the microseconds field: 100 ms becomes 100000, so wait_ms has to stay
  // below 1000.
  timeval wait = {0, static_cast<long>(wait_ms) * 1000};
  if (select(0, &readable, nullptr, nullptr, &wait) == SOCKET_ERROR)
    return;
  const ULONGLONG now = GetTickCount64();
  for (Caller& caller : callers_) {
    if (!FD_ISSET(caller.socket, &readable))
      continue;
    char buffer[128];
    const int n = recv(caller.socket, buffer, sizeof(buffer), 0);
    if (n <= 0)
      caller.deadline = 0;  // gone: closed below
    else
      caller.said.append(buffer, n);
    // TCP may deliver the line in pieces, so the test runs on everything gathered so far.
    if (ProofHeard(caller.said, secret_))
      Judge(&caller);
  }
  // Drops callers that Judge has settled (socket invalid) and those whose deadline has passed; a
  // deadline of 0 is always past.
  for (auto caller = callers_.begin(); caller != callers_.end();) {
    if (caller->socket != INVALID_SOCKET && caller->deadline > now) {
      ++caller;
      continue;
    }
    if (caller->socket != INVALID_SOCKET)
      closesocket(caller->socket);  // silent too long, or gone
    caller = callers_.erase(caller);
  }
  // Accepting comes last, so the loops above see only sockets that were in the select set; a new
  // caller is first read in the next round.
  if (FD_ISSET(listener_, &readable)) {
    const SOCKET connection = accept(listener_, nullptr, nullptr);
    if (connection != INVALID_SOCKET)
      callers_.push_back(Caller{connection, std::string(), now + kProofWaitMs});
  }
}

// Expects a whole first line in said. Each role is filled once: a second caller with a valid proof
// for a role already taken is closed like one that failed.
void EngineProcess::Judge(Caller* caller) {
  std::string after;
  const LauncherCaller proved = JudgeProof(caller->said, secret_, &after);
  SOCKET* taken = nullptr;
  if (proved == LauncherCaller::kWatchdog)
    taken = &watchdog_;
  else if (proved == LauncherCaller::kEngine)
    taken = &pipe_;
  if (!taken || *taken != INVALID_SOCKET) {
    // Another local process: it is closed, and the launcher is still to come.
    closesocket(caller->socket);
  } else {
    *taken = caller->socket;
    if (taken == &pipe_) {
      pipe_read_ = after;
      // Commands go out as they are made: Nagle would hold a command behind the engine's delayed
      // acknowledgement of the one before (40 ms on Linux).
      const BOOL no_delay = TRUE;
      setsockopt(pipe_, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&no_delay), sizeof(no_delay));
    }
  }
  caller->socket = INVALID_SOCKET;  // closed or taken: the caller list lets it go
}

void EngineProcess::CloseCallers() {
  for (const Caller& caller : callers_) {
    if (caller.socket != INVALID_SOCKET)
      closesocket(caller.socket);
  }
  callers_.clear();
}

// Can be called repeatedly, as each handle and flag is reset once dealt with; the destructor
// relies on this after a failed Launch.
void EngineProcess::Release() {
  CloseCallers();
  for (SOCKET* socket : {&listener_, &pipe_, &watchdog_}) {
    if (*socket != INVALID_SOCKET)
      closesocket(*socket);  // the watchdog's last: the launcher ends the engine if it still runs
    *socket = INVALID_SOCKET;
  }
  // WSACleanup is paired with a successful WSAStartup and runs only after the sockets above are
  // closed.
  if (winsock_started_)
    WSACleanup();
  winsock_started_ = false;
}

}  // namespace engine
}  // namespace cef_standin
