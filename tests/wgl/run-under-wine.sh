#!/usr/bin/env bash
# Cross-builds the registry for Windows with mingw-w64, installs it, builds the
# WGL test programs against the installed copy and runs them under Wine on a
# private Xvfb, where Wine's opengl32 drives Mesa through GLX.
#   run-under-wine.sh SOURCE_DIR WORK_DIR
# The Wine prefix stays in WORK_DIR: only the first run pays for Wine's boot.
set -euo pipefail
src=$(cd "$1" && pwd)
mkdir -p "$2"
work=$(cd "$2" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in x86_64-w64-mingw32-g++-posix wine wineserver wineboot Xvfb; do
    command -v "$tool" >/dev/null ||
        fail "$tool is missing: the Windows test needs mingw-w64, wine, wine64 and xvfb (scripts/test installs them)"
done

# Build output goes to a log, shown only when a step fails.
step() {
    local log="$work/step.log"
    if ! "$@" >"$log" 2>&1; then
        cat "$log" >&2
        fail "$*"
    fi
}

toolchain="$src/cmake/mingw-w64.cmake"
jobs=$(nproc)
echo "== cross-building the registry and the test programs"
step cmake -S "$src" -B "$work/library" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCUBEVIEW_WERROR=ON -DCMAKE_INSTALL_PREFIX="$work/prefix"
step cmake --build "$work/library" -j"$jobs"
rm -rf "$work/prefix"
step cmake --install "$work/library"
step cmake -S "$src/tests/wgl/program" -B "$work/program" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DglExtension_DIR="$work/prefix/lib/cmake/glExtension" -DCUBEVIEW_SOURCE_DIR="$src"
step cmake --build "$work/program" -j"$jobs"

. "$src/scripts/packages.sh"
export WINEPREFIX="$work/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko: their installers would wait for an answer in a dialog.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY
XVFB_PID=
cleanup() {
    wineserver -k 2>/dev/null || true
    stop_xvfb
}
trap cleanup EXIT
start_xvfb || fail "Xvfb did not start"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "== creating the Wine prefix $WINEPREFIX"
    step timeout 300 wineboot -i
fi
step timeout 300 wineserver -w

status=0
for program in registryTest lookupTest; do
    echo "== $program.exe under Wine"
    timeout 120 wine "$work/program/$program.exe" | tr -d '\r' || status=1
done
# The glextinfo command, cross-built with the library; its checks are its own.
echo "== glextinfo.exe under Wine"
bash "$src/tests/glextinfo/checkUnderWine.sh" "$work/library/glextinfo.exe" || status=1
[ "$status" -eq 0 ] || fail "a WGL test program failed"
