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

# The tests (scripts/lib/run-tests.sh) run on desktops in network namespaces of their own, which
# take root: one who is not root runs them as the root of a user namespace of their own.
as_namespace_root=()
if [ "$(id -u)" -ne 0 ] && unshare --user --map-root-user true 2>/dev/null; then
  as_namespace_root=(unshare --user --map-root-user)
fi
status=0
"${as_namespace_root[@]}" bash "$ROOT_DIR/scripts/lib/run-tests.sh" "$@" || status=1
phase_done "tests"
"$ROOT_DIR/scripts/check-format.sh" || status=1
phase_done "format check"
log "total: $SECONDS s"
exit "$status"
