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

# The tests share out among desktops (see scripts/lib/desktop.sh): each a network namespace with a
# Wine prefix, an Xvfb display (so focus, the mouse and the clipboard are its own), a sample service
# and an engine. ctest gives each test with windows a desktop of its own (the resource
# "desktops"), longest first once it knows their times; scripts/wine-exec runs it there. Two
# desktops: the tests keep both cores busy, and a third made the run slower. Only root may make
# network namespaces: for anyone else the tests run one at a time on one desktop.
if [ "$(id -u)" -eq 0 ]; then
  desktop_count=${MORNIX_TEST_DESKTOPS:-2}
  own_network=(unshare --net)
else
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

status=0
# One more job than desktops: the tests without windows run beside them.
ctest --preset win64 -j "$((desktop_count + 1))" --resource-spec-file "$DESKTOPS_DIR/resources.json" "$@" || status=1
stop_desktops
phase_done "tests"
"$ROOT_DIR/scripts/check-format.sh" || status=1
phase_done "format check"
log "total: $SECONDS s"
exit "$status"
