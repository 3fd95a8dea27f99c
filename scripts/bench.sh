#!/usr/bin/env bash
# Prints the client's speed and idle figures beside their floors, measured in one run.
set -euo pipefail
source "$(dirname "$0")/lib/env.sh"
cd "$ROOT_DIR"
ensure_packages
build_preset win64 --target client_bench
start_environment
start_service "$SERVICE_PORT"
mkdir -p "$BUILD_DIR/bench-run"
cd "$BUILD_DIR/bench-run"
"$WINELOADER" "$BUILD_DIR/win64/bin/testing/client_bench.exe" "$@"
