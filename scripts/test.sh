#!/usr/bin/env bash
# Builds the x86_64 test build, the shipped 32-bit client and the benchmarks, runs every test
# (the Wine programs under wine64), then checks that the C++ files keep the project's format (the
# command fails when any of them fails).
set -euo pipefail
source "$(dirname "$0")/lib/env.sh"
cd "$ROOT_DIR"
install_packages "${BUILD_PACKAGES[@]}"
phase_done "packages for the builds"
# The rest is fetched and unpacked while the test build compiles.
(
  install_packages "${RUN_PACKAGES[@]}" "${SHIPPED_BUILD_PACKAGES[@]}"
  ensure_program_locale
  log "packages for the tests and the 32-bit build (beside the build): $((SECONDS - PHASE_STARTED)) s"
) &
packages=$!
build_preset win64
phase_done "win64 build"
wait "$packages"
phase_done "waiting for the packages for the tests"
# Built before the tests, not beside them: on two cores a compiler beside the tests slowed them
# from about 300 s to 500 s, even in the idle scheduling class, more than the build saves.
build_preset win32
phase_done "win32 build"
cmake --build --preset win64 -j "$(nproc)" --target client_bench
phase_done "benchmarks build"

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
  # A set-up step that fails says which, instead of ending the lane without a word.
  set -E
  trap 'log "$name: \"$BASH_COMMAND\" failed (status $?)"' ERR
  export WINEPREFIX="$prefix"
  start_environment
  start_service "$port"
  start_shared_engine
  log "$name: prefix, display $DISPLAY, service $MORNIX_SERVICE_URL and engine ready"
  trap - ERR
  ctest "$@" &
  local tests=$!
  trap 'kill "$tests" 2>/dev/null; exit 130' INT TERM
  wait "$tests"
}

lanes=()
trap 'kill "${lanes[@]}" 2>/dev/null; wait; exit 130' INT TERM
if lane_has_tests "${RUNTIME_LANE[@]}" "$@"; then
  # The runtime's tests take the service's address from MORNIX_SERVICE_URL: any free port does.
  ( run_lane "runtime tests" "$BUILD_DIR/wineprefix-runtime" 0 "${RUNTIME_LANE[@]}" "$@" ) \
    > >(sed -u 's/^/runtime | /') 2>&1 &
  lanes+=($!)
fi
# Listing the shell's tests runs its test programs (their tests are found when ctest runs), so
# their prefix is made first.
ensure_prefix
shell_lane=false
lane_has_tests "${SHELL_LANE[@]}" "$@" && shell_lane=true
# What the listing started (made without the lane's display) ends before the lane starts its own.
"$WINE_DIR/wineserver" -k 2>/dev/null || true
if $shell_lane; then
  # The shell's tests load the address the client is built for.
  ( run_lane "shell tests" "$WINEPREFIX" "$SERVICE_PORT" "${SHELL_LANE[@]}" "$@" ) &
  lanes+=($!)
fi
status=0
for lane in "${lanes[@]}"; do wait "$lane" || status=1; done
phase_done "tests"
"$ROOT_DIR/scripts/check-format.sh" || status=1
phase_done "format check"
log "total: $SECONDS s"
exit "$status"
