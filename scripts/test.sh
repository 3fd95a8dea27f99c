#!/usr/bin/env bash
# Builds the shipped 32-bit client and the x86_64 test build, runs every test under wine64, then
# checks that the C++ files keep the project's format (the command fails when either fails).
set -euo pipefail
source "$(dirname "$0")/lib/env.sh"
cd "$ROOT_DIR"
install_packages "${BUILD_PACKAGES[@]}"
phase_done "packages for the builds"
# The rest is fetched and unpacked while the builds compile.
(
  install_packages "${RUN_PACKAGES[@]}"
  ensure_program_locale
  log "packages for the tests (beside the builds): $((SECONDS - PHASE_STARTED)) s"
) &
packages=$!
build_preset win32
phase_done "win32 build"
build_preset win64
phase_done "win64 build"
wait "$packages"
phase_done "waiting for the packages for the tests"

# The tests run in two lanes at once, each on a desktop of its own (a Wine prefix and an Xvfb
# display, so focus, the mouse and the clipboard are its own) with its own sample service and
# engine: the runtime's tests (ctest label "runtime") beside the shell's and the rest. Within a
# lane they run one at a time; the tests with windows also hold the resource lock "desktop".
SHELL_LANE=(--preset win64 -LE '^runtime$')
RUNTIME_LANE=(--test-dir "$BUILD_DIR/win64/cef_standin" --output-on-failure)

lane_has_tests() { ctest "$@" -N | grep '^Total Tests: [1-9]' >/dev/null; }

# Runs in a subshell: its environment is stopped when it ends, and a signal ends its ctest too.
run_lane() {
  local name=$1 prefix=$2 port=$3; shift 3
  export WINEPREFIX="$prefix"
  start_environment
  start_service "$port"
  start_shared_engine
  log "$name: prefix, display $DISPLAY, service $MORNIX_SERVICE_URL and engine ready"
  ctest "$@" &
  local tests=$!
  trap 'kill "$tests" 2>/dev/null; exit 130' INT TERM
  wait "$tests"
}

lanes=()
if lane_has_tests "${RUNTIME_LANE[@]}" "$@"; then
  # The runtime's tests take the service's address from MORNIX_SERVICE_URL: any free port does.
  ( run_lane "runtime tests" "$BUILD_DIR/wineprefix-runtime" 0 "${RUNTIME_LANE[@]}" "$@" ) \
    > >(sed -u 's/^/runtime | /') 2>&1 &
  lanes+=($!)
fi
if lane_has_tests "${SHELL_LANE[@]}" "$@"; then
  # The shell's tests load the address the client is built for.
  ( run_lane "shell tests" "$WINEPREFIX" "$SERVICE_PORT" "${SHELL_LANE[@]}" "$@" ) &
  lanes+=($!)
fi
trap 'kill "${lanes[@]}" 2>/dev/null; wait; exit 130' INT TERM
status=0
for lane in "${lanes[@]}"; do wait "$lane" || status=1; done
phase_done "tests"
"$ROOT_DIR/scripts/check-format.sh" || status=1
phase_done "format check"
log "total: $SECONDS s"
exit "$status"
