#!/usr/bin/env bash
# Runs the tests of a finished build (scripts/test.sh builds first): they share out among desktops
# (scripts/lib/desktop.sh), each a network namespace with a Wine prefix, an Xvfb display (so focus,
# the mouse and the clipboard are its own), the sample service at the address the client is built
# for and an engine. ctest gives each test with windows a desktop of its own (the resource
# "desktops"), longest first once it knows their times; scripts/wine-exec runs it there. Two
# desktops: the tests keep both cores busy, and a third made the run slower. Making network
# namespaces takes root (scripts/test.sh gives a user the root of a user namespace); where none
# can be made the tests run one at a time on one desktop. Arguments go to ctest.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$ROOT_DIR"
if unshare --net true 2>/dev/null; then
  desktop_count=${MORNIX_TEST_DESKTOPS:-2}
  own_network=(unshare --net)
else
  log "no network namespaces here: the tests run one at a time on one desktop"
  desktop_count=1
  own_network=()
fi
DESKTOPS_DIR="$BUILD_DIR/desktops"
rm -rf "$DESKTOPS_DIR"
mkdir -p "$DESKTOPS_DIR"
desktops=()
stop_desktops() {
  [ ${#desktops[@]} -eq 0 ] || { kill "${desktops[@]}" 2>/dev/null || true; wait "${desktops[@]}" 2>/dev/null || true; }
  desktops=()
}
trap 'stop_desktops; exit 130' INT TERM
trap stop_desktops EXIT
for id in $(seq "$desktop_count"); do
  "${own_network[@]}" bash "$ROOT_DIR/scripts/lib/desktop.sh" "$id" "$DESKTOPS_DIR/$id.env" \
    ${own_network:+--own-network} > >(sed -u "s/^/desktop $id | /") 2>&1 &
  desktops+=($!)
done
for id in $(seq "$desktop_count"); do
  until [ -f "$DESKTOPS_DIR/$id.env" ]; do
    kill -0 "${desktops[$((id - 1))]}" 2>/dev/null || { log "desktop $id did not start"; exit 1; }
    sleep 0.1
  done
done
{
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"desktops": ['
  for id in $(seq "$desktop_count"); do
    printf '%s{"id": "%s", "slots": 1}' "$([ "$id" = 1 ] || echo ,)" "$id"
  done
  printf ']}]}\n'
} > "$DESKTOPS_DIR/resources.json"
phase_done "$desktop_count desktops ready"

# One more job than desktops: the tests without windows run beside them.
ctest --preset win64 -j "$((desktop_count + 1))" --resource-spec-file "$DESKTOPS_DIR/resources.json" "$@"
