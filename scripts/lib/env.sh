# Shared set-up for the run and test commands: packages, a Wine prefix of our own,
# Xvfb and a warm wineserver. Everything started here is stopped by pid in stop_environment.
# shellcheck shell=bash

ROOT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD_DIR="$ROOT_DIR/build"
WINE_DIR=/usr/lib/wine
export WINELOADER="$WINE_DIR/wine64"
# The tests' prefix. Its shell folders (Desktop, Documents, Downloads, ...) are folders inside it,
# so nothing a test saves reaches the person's home; scripts/run.sh uses a prefix of its own with
# Wine's usual mapping of those folders to the home folder (MORNIX_PREFIX=run).
if [ "${MORNIX_PREFIX:-tests}" = run ]; then
  export WINEPREFIX="$BUILD_DIR/wineprefix-run"
else
  export WINEPREFIX="$BUILD_DIR/wineprefix"
fi
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
# Port of the local sample service; the client is built for it (SERVICE_HOST). Another port lets
# two checkouts test side by side.
SERVICE_PORT=${MORNIX_SERVICE_PORT:-8765}

# What the test build needs, what the shipped 32-bit build needs besides, and what running the
# program and its tests needs.
BUILD_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix mingw-w64-tools googletest nlohmann-json3-dev
                ccache python3)
SHIPPED_BUILD_PACKAGES=(g++-mingw-w64-i686-posix)
RUN_PACKAGES=(wine64 fonts-wine locales xvfb fonts-wqy-microhei chromium clang-format iproute2)
# The program's users run Chinese Windows: its Wine runs in the Chinese system locale (code page 936,
# language 0x804), so Wine's own dialogs, Save As and message boxes, speak Chinese as theirs do.
# Only Wine programs get it (scripts/wine-exec, in_program_locale): Linux tools keep the person's
# locale, whose output tests read (objdump speaks Chinese too), and the compiler cache keys on it.
PROGRAM_LOCALE=zh_CN.UTF-8
in_program_locale() { LC_ALL="$PROGRAM_LOCALE" "$@"; }
# The browser engine behind the runtime (Debian's chromium, driven headless).
ENGINE=/usr/bin/chromium

log() { printf '[%s] %s\n' "$(basename "$0")" "$*" >&2; }

# Prints how long the step just finished took, so a run shows where its time goes.
PHASE_STARTED=$SECONDS
phase_done() {
  log "$1: $((SECONDS - PHASE_STARTED)) s"
  PHASE_STARTED=$SECONDS
}

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# Installs those of the named packages that are missing (apt's index is updated once per run).
install_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing: ${missing[*]}"
  if [ -z "${APT_INDEX_UPDATED:-}" ]; then
    as_root apt-get update -qq
    APT_INDEX_UPDATED=1
  fi
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

ensure_program_locale() {
  locale -a 2>/dev/null | grep -qix 'zh_CN.utf-\?8' && return 0
  log "generating the $PROGRAM_LOCALE locale"
  as_root localedef -i zh_CN -f UTF-8 "$PROGRAM_LOCALE"
}

ensure_packages() {
  install_packages "${BUILD_PACKAGES[@]}" "${SHIPPED_BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
  ensure_program_locale
}

# A compiler cache shared by every checkout on the machine: paths under the checkout are hashed
# relative to it, so a second clone or worktree reuses what the first one compiled, except the
# unity units, which name their sources by absolute path.
export CCACHE_BASEDIR="$ROOT_DIR"
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi

# build_preset PRESET [cmake --build arguments, e.g. --target NAME]
build_preset() {
  cmake --preset "$1" -DSERVICE_HOST="127.0.0.1:$SERVICE_PORT" >/dev/null
  cmake --build --preset "$1" -j "$(nproc)" "${@:2}"
}

# Registry settings: unmanaged X11 windows (no 2 s stall without a window manager),
# no crash dialog, and CJK fonts mapped to WenQuanYi Micro Hei.
write_prefix_settings() {
  local reg="$WINEPREFIX/mornix-settings.reg" font
  {
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Managed"="N"\n\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\n"ShowCrashDialog"=dword:00000000\n\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]\n"Auto"="1"\n"Debugger"="false"\n\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\n'
    for font in "MS UI Gothic" "SimSun" "PMingLiU" "Gulim" "Yu Gothic UI" "Microsoft YaHei UI" \
                "Malgun Gothic" "Microsoft JhengHei UI" "Microsoft YaHei" "NSimSun" "宋体"; do
      printf '"%s"="WenQuanYi Micro Hei"\n' "$font"
    done
  } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$reg"
  "$WINELOADER" regedit /S "$reg"
}

# Wine links the user's shell folders to the Linux home; the tests' prefix gets plain folders
# instead. Wine's own prefix updates leave an existing folder alone, and this runs on every start.
keep_shell_folders_inside() {
  [ "${MORNIX_PREFIX:-tests}" = run ] && return 0
  local folder
  for folder in "$WINEPREFIX"/drive_c/users/*/{Desktop,Documents,Downloads,Music,Pictures,Videos,Templates}; do
    [ -L "$folder" ] || continue
    rm "$folder" && mkdir "$folder"
  done
}

# Wine draws caption buttons with the Marlett font (Debian's fonts-wine), but this Wine looks for
# its own fonts beside its data folder, where Debian does not put them: the prefix's Fonts folder
# links the font in. Without it the buttons read "0 2 r".
link_caption_font() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  [ -e "$fonts/marlett.ttf" ] || ln -s /usr/share/wine/fonts/marlett.ttf "$fonts/marlett.ttf"
}

ensure_prefix() {
  local marker="$WINEPREFIX/.mornix-prefix-v3"
  [ -f "$marker" ] && { keep_shell_folders_inside; link_caption_font; return 0; }
  log "creating Wine prefix in $WINEPREFIX"
  # Whatever a Wine program started in an unfinished prefix is ended before it is removed.
  [ -d "$WINEPREFIX" ] && { "$WINE_DIR/wineserver" -k 2>/dev/null; "$WINE_DIR/wineserver" -w 2>/dev/null; }
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  "$WINELOADER" wineboot --init >/dev/null 2>&1
  write_prefix_settings
  "$WINE_DIR/wineserver" -w   # settings and font cache start fresh with the next wineserver
  keep_shell_folders_inside
  link_caption_font
  touch "$marker"
}

# Xvfb picks a free display itself (-displayfd), so two test lanes or two checkouts starting at
# once never take the same one.
start_xvfb() {
  if [ -n "${MORNIX_USE_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ]; then return 0; fi
  local number_file n
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 200); do
    n=$(head -n1 "$number_file")
    if [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ]; then
      rm -f "$number_file"
      export DISPLAY=":$n"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$number_file"
  log "Xvfb did not start"; return 1
}

# One long-lived Wine process keeps wineserver and its helpers up between short test processes.
start_keepalive() {
  local exe="$BUILD_DIR/tools/keepalive.exe"
  if [ ! -f "$exe" ]; then
    mkdir -p "$BUILD_DIR/tools"
    # Built under a name of its own and moved in whole: two lanes may start at once.
    local source="$BUILD_DIR/tools/keepalive.$$.c"
    printf '#include <windows.h>\nint main(void){Sleep(INFINITE);return 0;}\n' > "$source"
    x86_64-w64-mingw32-gcc -O2 -o "$exe.$$" "$source" && mv -f "$exe.$$" "$exe"
    rm -f "$source"
  fi
  "$WINELOADER" "$exe" >/dev/null 2>&1 &
  KEEPALIVE_PID=$!
}

# A helper program from scripts/tools/NAME.cc, built once into build/tools/NAME.exe; prints its path.
build_tool() {
  local exe="$BUILD_DIR/tools/$1.exe"
  if [ ! -f "$exe" ] || [ "$ROOT_DIR/scripts/tools/$1.cc" -nt "$exe" ]; then
    mkdir -p "$BUILD_DIR/tools"
    x86_64-w64-mingw32-g++-posix -O2 -municode -static -o "$exe" "$ROOT_DIR/scripts/tools/$1.cc" \
      -lwindowscodecs -lole32 -lgdi32 -luser32 >&2
  fi
  echo "$exe"
}

start_environment() {
  trap stop_environment EXIT
  trap 'exit 130' INT TERM
  ensure_prefix
  start_xvfb
  start_keepalive
}

# The local sample service at the address the client is built for (SERVICE_HOST). With a second
# argument it keeps its sessions in that folder across restarts; without, in memory only. Its log
# is build/$SERVICE_LOG_NAME.log (default service-PORT).
start_service() {
  local port=${1:-$SERVICE_PORT} state=()
  local log="$BUILD_DIR/${SERVICE_LOG_NAME:-service-$port}.log"
  [ -n "${2:-}" ] && state=(--state-dir "$2")
  python3 "$ROOT_DIR/sample_service/service.py" --port "$port" "${state[@]}" > "$log" 2>&1 &
  SERVICE_PID=$!
  for _ in $(seq 200); do
    port=$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$log" 2>/dev/null)
    [ -n "$port" ] && { export MORNIX_SERVICE_URL="http://127.0.0.1:$port"; return 0; }
    kill -0 "$SERVICE_PID" 2>/dev/null || break
    sleep 0.05
  done
  log "the sample service did not start on port ${1:-$SERVICE_PORT}:"; cat "$log" >&2; return 1
}

# One warm engine for a whole test run: every test program opens its own browser context in it
# (CEF_STANDIN_SHARED_ENGINE names its DevToolsActivePort file), instead of a cold start each.
# Tests of the engine's own start, watchdog and faults take it away from the programs they start.
start_shared_engine() {
  ENGINE_PROFILE=$(mktemp -d "$BUILD_DIR/shared-engine.XXXXXX")
  local sandbox=()
  [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
  # The runtime's own switches (one quoted switch per line), then how the tests reach it: a port.
  local switches=()
  mapfile -t switches < <(sed -n 's/^"\(--[^"]*\)",$/\1/p' "$ROOT_DIR/cef_standin/libcef/engine/engine_switches.inc")
  [ "${#switches[@]}" -gt 0 ] || { log "no engine switches found in engine_switches.inc"; return 1; }
  # Its temporary files (a socket folder it leaves behind when it is ended) go with it, and so do
  # its configuration (crash reports) and the folder each download starts in, which would
  # otherwise be the person's ~/.config/chromium and ~/Downloads (as the runtime's launcher does).
  ENGINE_TMP=$(mktemp -d)
  mkdir "$ENGINE_TMP/downloads"
  printf 'XDG_DOWNLOAD_DIR="%s/downloads"\n' "$ENGINE_TMP" > "$ENGINE_TMP/user-dirs.dirs"
  TMPDIR="$ENGINE_TMP" XDG_CONFIG_HOME="$ENGINE_TMP" "$ENGINE" "${switches[@]}" --remote-debugging-port=0 --user-data-dir="$ENGINE_PROFILE" \
    --no-proxy-server "${sandbox[@]}" about:blank \
    > "$ENGINE_PROFILE.log" 2>&1 &
  ENGINE_PID=$!
  for _ in $(seq 600); do
    if [ -n "$(sed -n 2p "$ENGINE_PROFILE/DevToolsActivePort" 2>/dev/null)" ]; then
      export CEF_STANDIN_SHARED_ENGINE="Z:${ENGINE_PROFILE//\//\\}\\DevToolsActivePort"
      return 0
    fi
    kill -0 "$ENGINE_PID" 2>/dev/null || break
    sleep 0.05
  done
  log "the shared engine did not start:"; cat "$ENGINE_PROFILE.log" >&2; return 1
}

stop_environment() {
  if [ -n "${ENGINE_PID:-}" ]; then
    kill "$ENGINE_PID" 2>/dev/null && { wait "$ENGINE_PID" 2>/dev/null || true; }  # ended by a signal
    # The engine's helper processes outlive it briefly and may still write into its profile.
    for _ in $(seq 10); do
      rm -rf "$ENGINE_PROFILE" 2>/dev/null && break
      sleep 1
    done
    rm -rf "$ENGINE_PROFILE" "$ENGINE_PROFILE.log" "$ENGINE_TMP"
  fi
  ENGINE_PID=
  # Each step whatever the one before did: a process already gone must not leave the rest running.
  if [ -n "${KEEPALIVE_PID:-}" ]; then kill "$KEEPALIVE_PID" 2>/dev/null || true; fi
  "$WINE_DIR/wineserver" -k 2>/dev/null || true
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  if [ -n "${SERVICE_PID:-}" ]; then kill "$SERVICE_PID" 2>/dev/null || true; fi
  KEEPALIVE_PID= XVFB_PID= SERVICE_PID=
  return 0
}
