#!/usr/bin/env bash
# Builds the client and runs it against the local sample service.
# The shipped build is 32-bit, which cannot execute on this machine, so the x86_64 build of the
# same sources is the one that runs (under wine64). On a desktop session set MORNIX_USE_DISPLAY=1
# to use $DISPLAY; otherwise the program runs in a private Xvfb (see MORNIX_SCREENSHOT below).
set -euo pipefail
source "$(dirname "$0")/lib/env.sh"
cd "$ROOT_DIR"
ensure_packages
build_preset win32
build_preset win64
start_environment

start_service "$SERVICE_PORT"

# Cookies are kept under ./cookie, relative to the working directory.
mkdir -p "$BUILD_DIR/run"
cd "$BUILD_DIR/run"
log "client.exe is running on display $DISPLAY (sample service on 127.0.0.1:$SERVICE_PORT); close its window to end"
set +e
"$WINELOADER" "$BUILD_DIR/win64/bin/client.exe" "$@"
status=$?
set -e
log "client.exe exited with code $status"
exit "$status"
