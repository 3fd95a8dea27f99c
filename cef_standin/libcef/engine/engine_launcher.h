// How the engine is launched and spoken to: the bash launcher, its secret's variable and the
// switch that makes the engine speak on the pipe it hands over. One copy for the runtime
// (EngineProcess) and the benchmark that drives the engine alone, so both start it the same way.
#ifndef CEF_STANDIN_LIBCEF_ENGINE_ENGINE_LAUNCHER_H_
#define CEF_STANDIN_LIBCEF_ENGINE_ENGINE_LAUNCHER_H_
#pragma once

namespace cef_standin {
namespace engine {

// Run by bash as: launcher PROFILE LAUNCHER_PORT ENGINE SWITCHES... It
// makes the profile folder and connects back to the caller twice on the
// launcher port, proving itself on each with the secret it was given in its
// environment (not on its command line, which every local process can read):
// first the watchdog connection (fd 3), then the engine's (fd 4). It runs
// the engine in the background with the engine's connection as its pipe
// (read on fd 3, written on fd 4; nobody else keeps it, so it ends with the
// engine) and reads the watchdog connection; that connection ends when the
// caller ends in any way, and then the engine is ended and its profile
// removed (again for a few seconds, while the engine's helper processes,
// which outlive it briefly, may still write there). The launcher alone makes
// and removes the folder, so a caller killed before the launcher ran leaves
// none, and one killed before the launcher connected makes a connection
// fail, which removes it too. The engine's exit status goes to
// PROFILE/exited, so a start that failed is seen at once; it is written aside
// and moved in, so the file never shows before the status is in it. The
// engine's temporary files (its single-instance socket folder, which it
// leaves behind when it is ended) go to a temporary folder of the launcher's
// own, removed with the profile; not inside the profile, whose path may be
// too long for a socket's. That folder is also the engine's configuration
// folder, with a downloads folder of its own, so the engine writes nothing
// into the person's home: it keeps crash reports under its configuration
// folder (~/.config/chromium, whatever --user-data-dir says) and starts each
// download in the default download folder (~/Downloads) before moving it
// where the runtime asked. The engine writes each message and its NUL end
// apart, so with Nagle on its side of the connection every end waited for
// the caller's delayed acknowledgement (44 ms a round trip on Linux); bash
// cannot set TCP_NODELAY, so perl (Debian's essential perl-base) sets it on
// the connection before the engine inherits it, and without perl the engine
// still runs, only slower.
inline constexpr char kLauncherScript[] =
    "d=$1; w=$2; shift 2; exec >/dev/null 2>&1 </dev/null; mkdir -p \"$d\" || exit 1; "
    "t=$(mktemp -d) || { rm -rf \"$d\"; exit 1; }; "
    "mkdir \"$t/downloads\"; printf 'XDG_DOWNLOAD_DIR=\"%s/downloads\"\\n' \"$t\" >\"$t/user-dirs.dirs\"; "
    "{ exec 3<>/dev/tcp/127.0.0.1/$w && exec 4<>/dev/tcp/127.0.0.1/$w; } || { rm -rf \"$d\" \"$t\"; exit 1; }; "
    "printf '%s watchdog\\n' \"$CEF_STANDIN_LAUNCHER_SECRET\" >&3; "
    "printf '%s engine\\n' \"$CEF_STANDIN_LAUNCHER_SECRET\" >&4; unset CEF_STANDIN_LAUNCHER_SECRET; "
    "/usr/bin/perl -MSocket=IPPROTO_TCP,TCP_NODELAY "
    "-e 'open(S, \"+<&=4\") and setsockopt(S, IPPROTO_TCP, TCP_NODELAY, 1)'; "
    "[ \"$(id -u)\" = 0 ] && set -- \"$@\" --no-sandbox; "
    "( TMPDIR=\"$t\" XDG_CONFIG_HOME=\"$t\" \"$@\" --user-data-dir=\"$d\" 3<&4 >\"$d/engine.log\" 2>&1 & e=$!; "
    "exec 4>&-; echo $e >\"$d/engine.pid\"; "
    "wait $e; echo $? >\"$d/exited.new\"; mv \"$d/exited.new\" \"$d/exited\" ) 3>&- & exec 4>&-; "
    "cat <&3 >/dev/null; kill $(cat \"$d/engine.pid\") 2>/dev/null; wait; "
    "for i in 1 2 3 4 5 6 7 8 9 10; do rm -rf \"$d\" \"$t\"; sleep 1; [ -e \"$d\" ] || break; done";

// The environment variable that carries the launcher's secret.
inline constexpr char kLauncherSecretVariable[] = "CEF_STANDIN_LAUNCHER_SECRET";

// The engine speaks the protocol on its pipe (NUL-ended JSON messages), and opens no port.
inline constexpr char kPipeSwitch[] = "--remote-debugging-pipe";

}  // namespace engine
}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_ENGINE_ENGINE_LAUNCHER_H_
