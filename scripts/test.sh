#!/usr/bin/env bash
# Builds the shipped 32-bit client and the x86_64 test build, then runs every test under wine64.
set -euo pipefail
source "$(dirname "$0")/lib/env.sh"
cd "$ROOT_DIR"
ensure_packages
build_preset win32
build_preset win64
start_environment
start_service "$SERVICE_PORT"
start_shared_engine
ctest --preset win64 "$@"
