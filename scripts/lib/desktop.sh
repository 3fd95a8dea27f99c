#!/usr/bin/env bash
# One test desktop, run by scripts/lib/run-tests.sh inside a network namespace of its own: a Wine
# prefix, an Xvfb display, the sample service at the address the client is built for and a warm
# engine. Each desktop has its own loopback, so every desktop's service listens on the same port
# and nothing one test opens there reaches another desktop.
#
#   desktop.sh ID ENV_FILE [--own-network]
#
# With --own-network it runs in a network namespace of its own; without, it shares the machine's
# network, and only one desktop can have the client's service port.
# Once ready it writes what a test needs to reach it into ENV_FILE (read by scripts/wine-exec),
# then waits; a TERM stops everything it started.
set -euo pipefail
id=$1 env_file=$2 own_network=${3:-}
source "$(dirname "$0")/env.sh"
# A set-up step that fails says which, instead of ending the desktop without a word.
set -E
trap 'log "desktop $id: \"$BASH_COMMAND\" failed (status $?)"' ERR
enter=
if [ "$own_network" = --own-network ]; then
  ip link set lo up  # a new namespace's loopback starts down
  enter="nsenter --target $$ --net --"
fi
# Desktop 1 keeps the usual test prefix (the one `ctest` uses without test.sh).
[ "$id" = 1 ] || export WINEPREFIX="$BUILD_DIR/wineprefix-desktop$id"
export SERVICE_LOG_NAME="service-desktop$id"
# Wine makes a program's sockets in its wineserver: one of this prefix left running outside the
# desktop's network would make every socket of the desktop's programs there.
"$WINE_DIR/wineserver" -k 2>/dev/null && "$WINE_DIR/wineserver" -w || true
start_environment
start_service "$SERVICE_PORT"
start_shared_engine
{
  printf 'enter=%q\n' "$enter"
  printf 'export %s=%q\n' DISPLAY "$DISPLAY" WINEPREFIX "$WINEPREFIX" MORNIX_SERVICE_URL "$MORNIX_SERVICE_URL" \
    CEF_STANDIN_SHARED_ENGINE "$CEF_STANDIN_SHARED_ENGINE"
} > "$env_file.$$"
mv -f "$env_file.$$" "$env_file"
trap - ERR
# Waits for the TERM; leaving runs start_environment's trap, which stops the desktop.
sleep infinity &
sleeper=$!
trap 'kill "$sleeper"; exit 130' INT TERM
wait "$sleeper"
