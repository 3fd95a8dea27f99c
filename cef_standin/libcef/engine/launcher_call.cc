/*
 * Builds the two strings that start the launcher, its command line and its environment block, and
 * judges what comes back on the launcher port. The secret links both halves: LauncherEnvironment
 * passes it on, and JudgeProof expects it at the start of a caller's line. Ask ProofHeard first,
 * as JudgeProof also judges a line that has not ended yet.
 */
#include "libcef/engine/launcher_call.h"

#include <windows.h>

#include <cwchar>

#include "libcef/common/utf_conversion.h"
#include "libcef/engine/engine_launcher.h"
#include "libcef/engine/engine_switches.h"

namespace cef_standin {
namespace engine {

namespace {

// Room beside the secret for its role ("watchdog", "engine") and the line's end.
constexpr size_t kProofRoom = 16;

}  // namespace

std::wstring QuoteArgument(const std::string& argument) {
  const std::wstring text = ToUtf16(argument);
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : text) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count as escapes only before a quote, so elsewhere they stay as they are. One
    // backslash before a quote becomes three: two for itself, one for the quote.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  // The closing quote follows, so a trailing backslash is doubled to keep it from escaping that
  // quote.
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

std::wstring LauncherCommandLine(const std::string& unix_profile,
                                 unsigned short launcher_port,
                                 const std::string& executable,
                                 const std::vector<std::string>& extra_switches) {
  // After -c and the script, bash takes "launcher" as $0, so the profile is $1, the port $2 and
  // the executable $3. Inserting an argument shifts those after it.
  std::wstring command = L"/bin/bash -c " + QuoteArgument(kLauncherScript) + L" launcher " +
                         QuoteArgument(unix_profile) + L" " + std::to_wstring(launcher_port) + L" " +
                         QuoteArgument(executable) + L" " + QuoteArgument(kPipeSwitch);
  for (const char* base : kEngineSwitches)
    command += L" " + QuoteArgument(base);
  for (const std::string& extra : extra_switches)
    command += L" " + QuoteArgument(extra);
  return command + L" about:blank";
}

std::wstring LauncherEnvironment(const std::string& secret) {
  std::wstring block;
  if (wchar_t* strings = GetEnvironmentStringsW()) {
    // Entries end with a null each, and an empty entry ends the block.
    for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1)
      block.append(entry).push_back(L'\0');
    FreeEnvironmentStringsW(strings);
  }
  block += ToUtf16(kLauncherSecretVariable) + L"=" + ToUtf16(secret);
  block.push_back(L'\0');
  // The second null ends the whole block. Being wide, it needs CREATE_UNICODE_ENVIRONMENT at
  // CreateProcessW.
  block.push_back(L'\0');
  return block;
}

bool ProofHeard(const std::string& said, const std::string& secret) {
  // The length limit ends the wait for a caller that sends no newline: with a secret of 32
  // characters, at the 49th.
  return said.find('\n') != std::string::npos || said.size() > secret.size() + kProofRoom;
}

LauncherCaller JudgeProof(const std::string& said, const std::string& secret, std::string* after) {
  const size_t end = said.find('\n');
  const std::string line = said.substr(0, end);
  *after = end == std::string::npos ? std::string() : said.substr(end + 1);
  // With an empty secret, the line " engine" would otherwise match.
  if (secret.empty())
    return LauncherCaller::kStranger;
  if (line == secret + " watchdog")
    return LauncherCaller::kWatchdog;
  if (line == secret + " engine")
    return LauncherCaller::kEngine;
  return LauncherCaller::kStranger;
}

}  // namespace engine
}  // namespace cef_standin
