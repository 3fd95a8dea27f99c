// Another local process, played by this test: it finds every TCP port the
// program's engine and runtime listen on (as Linux lists them, by owner) and
// tries to list and drive the program's pages through each; and it reaches
// the port the engine's launcher connects back to before the launcher does.
#include <gtest/gtest.h>
#include <winsock2.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cef_standin/browser_test_api.h"
#include "include/cef_browser.h"
#include "support/browser_host_frame.h"
#include "support/browser_recording_client.h"
#include "support/browser_test_fixture.h"
#include "support/own_engine.h"
#include "support/temp_folder.h"

namespace browser_tests {
namespace {

using test_server::Reply;

// What other processes say on the launcher's port before the launcher connects: nothing, a
// wrong secret for either connection, an HTTP request.
const char* const kIntrusions[] = {"", "0123456789abcdef0123456789abcdef watchdog\n",
                                   "0123456789abcdef0123456789abcdef engine\n",
                                   "GET /json/list HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"};
std::vector<SOCKET> g_intruders;

void IntrudeOnLaunch(unsigned short launcher_port) {
  for (const char* says : kIntrusions) {
    SOCKET intruder = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(launcher_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(intruder, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
      send(intruder, says, static_cast<int>(strlen(says)), 0);
    g_intruders.push_back(intruder);
  }
}

// Whether the peer closed |connection| within |timeout_ms| without answering anything.
std::string HowItEnded(SOCKET connection, DWORD timeout_ms) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline)
      return "still open after " + std::to_string(timeout_ms) + " ms";
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(connection, &readable);
    const long left_ms = static_cast<long>(deadline - now);
    timeval wait = {left_ms / 1000, (left_ms % 1000) * 1000};
    if (select(0, &readable, nullptr, nullptr, &wait) != 1)
      continue;
    char buffer[256];
    const int n = recv(connection, buffer, sizeof(buffer), 0);
    return n > 0 ? "answered: " + std::string(buffer, n) : "closed";
  }
}

// Sends |request| to 127.0.0.1:|port| and reads the answer: its head, and its body as long as
// Content-Length says, or until the peer closes; at most 3 s.
std::string Exchange(unsigned short port, const std::string& request) {
  SOCKET connection = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    closesocket(connection);
    return "refused";
  }
  send(connection, request.data(), static_cast<int>(request.size()), 0);
  const ULONGLONG deadline = GetTickCount64() + 3000;
  for (;;) {
    const size_t head_end = answer.find("\r\n\r\n");
    if (head_end != std::string::npos) {
      const size_t length_at = answer.find("Content-Length: ");
      const size_t length = length_at < head_end ? std::strtoul(answer.c_str() + length_at + 16, nullptr, 10) : 0;
      if (answer.size() >= head_end + 4 + length)
        break;
    }
    const ULONGLONG now = GetTickCount64();
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(connection, &readable);
    timeval wait = {0, 100000};
    if (now >= deadline)
      break;
    if (select(0, &readable, nullptr, nullptr, &wait) != 1)
      continue;
    char buffer[4096];
    const int n = recv(connection, buffer, sizeof(buffer), 0);
    if (n <= 0)
      break;
    answer.append(buffer, n);
  }
  closesocket(connection);
  return answer;
}

std::string StatusLine(const std::string& answer) {
  return answer.substr(0, answer.find("\r\n"));
}

// What another process gets from |port| when it asks for the pages and for the protocol.
struct Attempt {
  std::string list;                   // the status line of GET /json/list
  bool lists_pages;                   // its body names page sockets
  std::string version;                // of GET /json/version
  std::vector<std::string> upgrades;  // of WebSocket upgrades of the engine's usual paths
};

Attempt Attack(unsigned short port, const std::vector<std::string>& socket_paths) {
  Attempt attempt;
  const std::string list = Exchange(port, "GET /json/list HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  attempt.list = StatusLine(list);
  attempt.lists_pages = list.find("webSocketDebuggerUrl") != std::string::npos;
  attempt.version = StatusLine(Exchange(port, "GET /json/version HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  for (const std::string& path : socket_paths) {
    attempt.upgrades.push_back(StatusLine(
        Exchange(port, "GET " + path +
                           " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n")));
  }
  return attempt;
}

// Linux's view, as any local process has it: the engine's processes (every process below the
// launcher, whose command line names the engine's folder), the runtime's (the wineserver of
// this prefix, which holds every socket of its programs), and every listening TCP port each
// of them holds. Prints "engine-processes N", "runtime-processes N" and "port PORT OWNER".
// clang-format off
const char kPortFinder[] = R"sh(out=$1; engine=$2; name=$3
parent() { local s; s=$(cat /proc/$1/stat 2>/dev/null) || return 1; s=${s##*) }; set -- $s; echo $2; }
root=$engine
while p=$(parent $root) && [ "$p" -gt 1 ] && tr '\0' ' ' </proc/$p/cmdline | grep -q "$name"; do root=$p; done
# One pass over every process's parent, whatever the machine runs: a busy machine has hundreds.
engine_pids=$(cat /proc/[0-9]*/stat 2>/dev/null | awk -v root="$root" '
  { s = $0; sub(/.*\) /, "", s); split(s, field, " "); parent[$1] = field[2] }
  END { keep[root] = 1
        do { changed = 0
             for (p in parent) if (!(p in keep) && (parent[p] in keep)) { keep[p] = 1; changed = 1 } } while (changed)
        for (p in keep) printf " %s", p; print " " }')
key=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
runtime_pids=" $(find /proc/[0-9]*/cwd -maxdepth 0 -lname "*/$key" 2>/dev/null | cut -d/ -f3 | tr '\n' ' ')"
listening=$(awk '$4 == "0A" { split($2, a, ":"); print $10, a[2] }' /proc/net/tcp /proc/net/tcp6)
{
  set -- $engine_pids; echo "engine-processes $#"
  set -- $runtime_pids; echo "runtime-processes $#"
  for owner in engine runtime; do
    [ $owner = engine ] && pids=$engine_pids || pids=$runtime_pids
    for p in $pids; do find /proc/$p/fd -lname 'socket:*' -printf '%l\n' 2>/dev/null; done |
      sed -n 's/^socket:\[\(.*\)\]$/\1/p' | sort -u | while read -r inode; do
        echo "$listening" | while read -r i port; do [ "$i" = "$inode" ] && echo "port $((16#$port)) $owner"; done
      done
  done
} >"$out.new"; mv "$out.new" "$out"
)sh";
// clang-format on

struct ListeningPort {
  unsigned short port;
  std::string owner;
};

// Runs the finder from the Linux side; false when it gave no answer.
bool FindListeningPorts(const std::wstring& engine_folder,
                        int* engine_processes,
                        int* runtime_processes,
                        std::vector<ListeningPort>* ports) {
  std::string pid = test_support::TempFolder::ReadFile(engine_folder + L"\\engine.pid");
  pid.erase(pid.find_last_not_of("\r\n") + 1);
  const std::wstring name = engine_folder.substr(engine_folder.rfind(L'\\') + 1);
  const std::wstring out = L"/tmp/cef_standin_ports_" + std::to_wstring(GetCurrentProcessId());
  const std::wstring windows_out = L"Z:" + out;
  DeleteFileW(windows_out.c_str());
  // The finder goes to bash as a file: a command line would pass its quotes through Wine's rules.
  const std::wstring script = out + L".sh";
  if (!test_support::TempFolder::WriteFile(L"Z:" + script, kPortFinder))
    return false;
  std::wstring command =
      L"/bin/bash " + script + L" " + out + L" " + std::wstring(pid.begin(), pid.end()) + L" " + name;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (pid.empty() ||
      !CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::string text;
  const bool answered = PumpUntil(
      "the port finder's answer", [&] { return !(text = test_support::TempFolder::ReadFile(windows_out)).empty(); },
      20000);
  DeleteFileW(windows_out.c_str());
  DeleteFileW((L"Z:" + script).c_str());
  if (!answered)
    return false;
  std::istringstream lines(text);
  std::string word;
  while (lines >> word) {
    if (word == "engine-processes") {
      lines >> *engine_processes;
    } else if (word == "runtime-processes") {
      lines >> *runtime_processes;
    } else if (word == "port") {
      ListeningPort found;
      lines >> found.port >> found.owner;
      ports->push_back(found);
    }
  }
  return true;
}

class OtherProcessTest : public BrowserTestFixture {
 protected:
  OtherProcessTest() { cef_standin::browser_test::SetEngineLaunchHook(&IntrudeOnLaunch); }
  ~OtherProcessTest() override {
    cef_standin::browser_test::SetEngineLaunchHook(nullptr);
    for (SOCKET intruder : g_intruders)
      closesocket(intruder);
    g_intruders.clear();
  }

  OwnEngine own_{L"/usr/bin/chromium"};
};

TEST_F(OtherProcessTest, NoPortOfTheProgramListsOrDrivesItsPages) {
  // The launcher's port heard only the launcher: everyone before it was closed, unanswered.
  ASSERT_EQ(sizeof(kIntrusions) / sizeof(kIntrusions[0]), g_intruders.size());
  for (size_t i = 0; i < g_intruders.size(); ++i) {
    SCOPED_TRACE(std::string("an intruder saying \"") + kIntrusions[i] + "\"");
    EXPECT_EQ("closed", HowItEnded(g_intruders[i], 10000));
  }

  // A page, with its developer tools open: the runtime's relay listens.
  server().Route("/page", Reply::Html("<title>inspected</title>"));
  HostFrame frame;
  HostFrame tools_frame;
  CefRefPtr<RecordingClient> client = new RecordingClient;
  CefRefPtr<RecordingClient> tools_client = new RecordingClient;
  CefRefPtr<CefBrowser> browser = CreateLoadedBrowser(frame, client, server().Url("/page"));
  ASSERT_TRUE(browser);
  browser->GetHost()->ShowDevTools(ChildInfo(tools_frame.hwnd()), tools_client.get(), CefBrowserSettings(), CefPoint());
  std::string inspected = server().Url("/page");
  inspected.erase(0, inspected.find("://") + 3);
  auto tools_title = [&] {
    std::string title;
    for (const Event& event : tools_client->Events()) {
      if (event.name == "OnTitleChange")
        title = event.detail;
    }
    return title;
  };
  ASSERT_TRUE(PumpUntil(
      "the tools' title 'DevTools - " + inspected + "'",
      [&](Seen& seen) { return seen(tools_title()) == "DevTools - " + inspected; }, 60000));
  tools_frame.set_browser(tools_client->browser());

  const std::vector<std::wstring> folders = EngineFolders();
  ASSERT_EQ(1u, folders.size());
  int engine_processes = 0;
  int runtime_processes = 0;
  std::vector<ListeningPort> ports;
  ASSERT_TRUE(FindListeningPorts(folders[0], &engine_processes, &runtime_processes, &ports));
  EXPECT_GE(engine_processes, 3) << "the launcher, the engine and its helpers";
  EXPECT_GE(runtime_processes, 1);

  const std::vector<std::string> socket_paths = {"/devtools/browser", "/devtools/page/0", "/"};
  int runtime_ports = 0;
  for (const ListeningPort& found : ports) {
    if (found.port == server().port())
      continue;  // this test's own HTTP server, not the program's
    runtime_ports += found.owner == "runtime" ? 1 : 0;
    const Attempt attempt = Attack(found.port, socket_paths);
    SCOPED_TRACE("port " + std::to_string(found.port) + " of the " + found.owner + ": /json/list " + attempt.list +
                 ", /json/version " + attempt.version);
    EXPECT_FALSE(attempt.lists_pages);
    EXPECT_EQ(std::string::npos, attempt.list.find(" 200")) << attempt.list;
    EXPECT_EQ(std::string::npos, attempt.version.find(" 200")) << attempt.version;
    for (size_t i = 0; i < socket_paths.size(); ++i)
      EXPECT_EQ(std::string::npos, attempt.upgrades[i].find(" 101")) << socket_paths[i] << ": " << attempt.upgrades[i];
  }
  EXPECT_EQ(0, static_cast<int>(std::count_if(ports.begin(), ports.end(),
                                              [](const ListeningPort& found) { return found.owner == "engine"; })))
      << "the engine listens on no port";
  EXPECT_GE(runtime_ports, 1) << "the tools' relay is among the runtime's ports";

  // The same attempts do reach an engine that opens its port (the test run's shared one).
  if (!own_.shared_engine_file().empty()) {
    std::istringstream endpoint(test_support::TempFolder::ReadFile(own_.shared_engine_file()));
    int port = 0;
    std::string browser_path;
    endpoint >> port >> browser_path;
    const Attempt open = Attack(static_cast<unsigned short>(port), {browser_path});
    EXPECT_TRUE(open.lists_pages) << open.list;
    EXPECT_NE(std::string::npos, open.upgrades[0].find(" 101")) << open.upgrades[0];
  }

  browser = nullptr;
  PostMessageW(tools_frame.hwnd(), WM_CLOSE, 0, 0);
  PostMessageW(frame.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil("both frames to close", [&] { return !frame.alive() && !tools_frame.alive(); }));
}

}  // namespace
}  // namespace browser_tests
