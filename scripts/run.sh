#!/usr/bin/env bash
# Builds the client and runs it against the local sample service.
# The shipped build is 32-bit, which cannot execute on this machine, so the x86_64 build of the
# same sources is the one that runs (under wine64). Where $DISPLAY is set the program shows there
# until its window is closed; otherwise it runs in a private Xvfb, and once the start page has
# painted a screenshot is saved under build/ (its path is printed) and the program is closed.
set -euo pipefail
# The person's prefix: Documents, Desktop and Downloads are the home folder's, as Wine sets them up.
export MORNIX_PREFIX=run
source "$(dirname "$0")/lib/env.sh"
cd "$ROOT_DIR"
ensure_packages
# Only the x86_64 build runs here; the shipped 32-bit one is for the tests' static checks.
build_preset win64
[ -n "${DISPLAY:-}" ] && export MORNIX_USE_DISPLAY=1
start_environment

# The service keeps its sessions, as the program keeps its session cookie: a person who logged in
# is still logged in after closing and starting the program again.
start_service "$SERVICE_PORT" "$BUILD_DIR/service-state"

# Cookies are kept under ./cookie, relative to the working directory.
mkdir -p "$BUILD_DIR/run"
cd "$BUILD_DIR/run"
set +e
if [ -n "${XVFB_PID:-}" ]; then
  log "client.exe is running in a private Xvfb (sample service on 127.0.0.1:$SERVICE_PORT)"
  in_program_locale "$WINELOADER" "$BUILD_DIR/win64/bin/client.exe" "$@" &
  client=$!
  shot="$BUILD_DIR/screenshot.png"
  rm -f "$shot"
  if in_program_locale "$WINELOADER" "$(build_tool screenshot)" "Z:${shot//\//\\}" --close; then
    log "screenshot of the start page: $shot"
    echo "$shot"
  fi
  wait "$client"
  status=$?
else
  log "client.exe is running on display $DISPLAY (sample service on 127.0.0.1:$SERVICE_PORT); close its window to end"
  in_program_locale "$WINELOADER" "$BUILD_DIR/win64/bin/client.exe" "$@"
  status=$?
fi
set -e
log "client.exe exited with code $status"
exit "$status"
