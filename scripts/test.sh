#!/usr/bin/env bash
# Builds the shipped 32-bit client and the x86_64 test build, runs every test under wine64, then
# checks that the C++ files keep the project's format (the command fails when either fails).
set -euo pipefail
source "$(dirname "$0")/lib/env.sh"
cd "$ROOT_DIR"
ensure_packages
build_preset win32
build_preset win64
start_environment
start_service "$SERVICE_PORT"
start_shared_engine
status=0
ctest --preset win64 "$@" || status=$?
"$ROOT_DIR/scripts/check-format.sh" || status=1
exit "$status"
