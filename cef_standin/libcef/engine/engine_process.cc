#define _CRT_RAND_S  // rand_s: the system's random source
#include "libcef/engine/engine_process.h"

#include "libcef/engine/engine_switches.h"

#include "libcef/process/runtime_observer.h"

#include <ws2tcpip.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <sstream>

#include "libcef/common/utf_conversion.h"
#include "libcef/engine/unix_path.h"

namespace cef_standin {
namespace engine {

namespace {

const char kDefaultEngine[] = "/usr/bin/chromium";

// Run by bash as: launcher PROFILE WATCHDOG_PORT ENGINE SWITCHES... It
// makes the profile folder, connects back to this process on the watchdog
// port and proves itself with the secret it was given in its environment
// (not on its command line, which every local process can read), runs the
// engine in the background and reads the connection; the
// connection ends when this process ends in any way, and then the engine is
// ended and its profile removed (again for a few seconds, while the
// engine's helper processes, which outlive it briefly, may still write
// there). The launcher alone makes and removes the
// folder, so a process killed before the launcher ran leaves none, and one
// killed before the launcher connected makes the connection fail, which
// removes it too. The engine's exit status goes to PROFILE/exited, so a
// start that failed is seen at once; it is written aside and moved in, so the
// file never shows before the status is in it.
const char kLauncherScript[] =
    "d=$1; w=$2; shift 2; exec >/dev/null 2>&1 </dev/null; mkdir -p \"$d\" || exit 1; "
    "exec 3<>/dev/tcp/127.0.0.1/$w || { rm -rf \"$d\"; exit 1; }; "
    "printf '%s\\n' \"$CEF_STANDIN_LAUNCHER_SECRET\" >&3; unset CEF_STANDIN_LAUNCHER_SECRET; "
    "[ \"$(id -u)\" = 0 ] && set -- \"$@\" --no-sandbox; "
    "( \"$@\" --user-data-dir=\"$d\" >\"$d/engine.log\" 2>&1 & e=$!; echo $e >\"$d/engine.pid\"; "
    "wait $e; echo $? >\"$d/exited.new\"; mv \"$d/exited.new\" \"$d/exited\" ) 3>&- & "
    "cat <&3 >/dev/null; kill $(cat \"$d/engine.pid\") 2>/dev/null; wait; "
    "for i in 1 2 3 4 5 6 7 8 9 10; do rm -rf \"$d\"; sleep 1; [ -e \"$d\" ] || break; done";

// Quotes one argument by the rules Wine uses to split a command line.
std::wstring Quote(const std::string& argument) {
  const std::wstring text = ToUtf16(argument);
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : text) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// A secret of 32 hexadecimal digits from the system's random source.
bool MakeSecret(std::string* secret) {
  secret->clear();
  for (int i = 0; i < 4; ++i) {
    unsigned int value = 0;
    if (rand_s(&value) != 0)
      return false;
    char part[9];
    std::snprintf(part, sizeof(part), "%08x", value);
    secret->append(part);
  }
  return true;
}

// This process's environment with the launcher's secret added, as CreateProcessW takes it.
std::wstring LauncherEnvironment(const std::string& secret) {
  std::wstring block;
  if (wchar_t* strings = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1)
      block.append(entry).push_back(L'\0');
    FreeEnvironmentStringsW(strings);
  }
  block += L"CEF_STANDIN_LAUNCHER_SECRET=" + ToUtf16(secret);
  block.push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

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
  static std::atomic<int> serial{0};
  wchar_t temp[MAX_PATH];
  const DWORD length = GetTempPathW(MAX_PATH, temp);
  if (length == 0 || length >= MAX_PATH) {
    *error = "no temporary folder";
    return false;
  }
  const std::wstring name =
      L"cef_standin_engine_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++serial);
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
  if (!MakeSecret(&secret_)) {
    *error = "no random secret for the engine's launcher";
    return false;
  }
  if (!ListenForWatchdog(error))
    return false;
  std::wstring command = L"/bin/bash -c " + Quote(kLauncherScript) + L" launcher " + Quote(unix_profile) + L" " +
                         std::to_wstring(watchdog_port_) + L" " + Quote(options.executable);
  for (const char* base : kEngineSwitches)
    command += L" " + Quote(base);
  for (const std::string& extra : options.switches)
    command += L" " + Quote(extra);
  command += L" about:blank";

  std::wstring environment = LauncherEnvironment(secret_);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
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
  const int port = std::atoi(port_line.c_str());
  if (port <= 0 || port > 65535 || path_line.compare(0, 1, "/") != 0)
    return false;
  endpoint->port = static_cast<unsigned short>(port);
  endpoint->browser_path = path_line;
  return true;
}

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
  if (status == "127")
    report += ", no such program";
  if (!log.empty())
    report += ": " + log;
  return report;
}

bool EngineProcess::WaitForEndpoint(unsigned timeout_ms, EngineEndpoint* endpoint, std::string* error) {
  // Start-up only: the engine announces itself through files, so they are looked at briefly until then.
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  for (;;) {
    if (watchdog_ == INVALID_SOCKET)
      AcceptWatchdog();
    if (watchdog_ != INVALID_SOCKET && ReadEndpointFile(profile_ + L"\\DevToolsActivePort", endpoint))
      return true;
    if (GetFileAttributesW((profile_ + L"\\exited").c_str()) != INVALID_FILE_ATTRIBUTES) {
      *error = "the browser engine " + executable_ + " ended at start (" + ExitReport() + ")";
      return false;
    }
    if (GetTickCount64() >= deadline) {
      *error =
          "the browser engine " + executable_ + " did not start within " + std::to_string(timeout_ms / 1000) + " s";
      return false;
    }
    if (watchdog_ != INVALID_SOCKET)
      Sleep(10);
  }
}

bool EngineProcess::ListenForWatchdog(std::string* error) {
  WSADATA data;
  winsock_started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof(address);
  if (listener_ == INVALID_SOCKET || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener_, 4) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    *error = "no loopback port for the engine's watchdog";
    return false;
  }
  watchdog_port_ = ntohs(address.sin_port);
  return true;
}

void EngineProcess::AcceptWatchdog() {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(listener_, &readable);
  timeval wait = {0, 10000};
  if (select(0, &readable, nullptr, nullptr, &wait) != 1)
    return;
  SOCKET connection = accept(listener_, nullptr, nullptr);
  if (connection == INVALID_SOCKET)
    return;
  if (!ProvesSecret(connection)) {
    closesocket(connection);  // another local process: the launcher is still to come
    return;
  }
  watchdog_ = connection;
  closesocket(listener_);  // one launcher, one connection
  listener_ = INVALID_SOCKET;
}

bool EngineProcess::ProvesSecret(SOCKET connection) {
  // The launcher writes the secret as soon as it connected: a line, at once.
  constexpr int kProofWaitMs = 3000;
  const ULONGLONG deadline = GetTickCount64() + kProofWaitMs;
  std::string line;
  while (line.size() <= secret_.size() && line.find('\n') == std::string::npos) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline)
      return false;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(connection, &readable);
    const long left_ms = static_cast<long>(deadline - now);
    timeval wait = {left_ms / 1000, (left_ms % 1000) * 1000};
    char buffer[64];
    if (select(0, &readable, nullptr, nullptr, &wait) != 1)
      return false;
    const int n = recv(connection, buffer, sizeof(buffer), 0);
    if (n <= 0)
      return false;
    line.append(buffer, n);
  }
  return line == secret_ + "\n";
}

void EngineProcess::Release() {
  if (listener_ != INVALID_SOCKET)
    closesocket(listener_);
  if (watchdog_ != INVALID_SOCKET)
    closesocket(watchdog_);  // the launcher ends the engine if it still runs
  listener_ = watchdog_ = INVALID_SOCKET;
  if (winsock_started_)
    WSACleanup();
  winsock_started_ = false;
}

}  // namespace engine
}  // namespace cef_standin
