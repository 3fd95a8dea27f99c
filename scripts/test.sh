#!/usr/bin/env bash
# Builds the shipped 32-bit client and the x86_64 test build, runs every test under wine64, then
# checks that the C++ files keep the project's format (the command fails when either fails).
set -euo pipefail
source "$(dirname "$0")/lib/env.sh"
cd "$ROOT_DIR"
ensure_packages
phase_done "packages"
build_preset win32
phase_done "win32 build"
build_preset win64
phase_done "win64 build"
start_environment
start_service "$SERVICE_PORT"
start_shared_engine
phase_done "Wine prefix, Xvfb, service and engine"
status=0
# One at a time: run beside the runtime's browser tests, the build of the product against a
# simulated distribution made their popup and load-error cases miss under load. The tests with
# windows hold the resource lock "desktop", so `scripts/test.sh -j 2` runs the others beside them.
ctest --preset win64 "$@" || status=$?
phase_done "tests"
"$ROOT_DIR/scripts/check-format.sh" || status=1
phase_done "format check"
log "total: $SECONDS s"
exit "$status"
