#!/usr/bin/env bash
# The viewer under valgrind's memcheck on a private Xvfb: start-up, a few frames,
# space, D, a left drag and Escape. Fails on any invalid access or use of an
# uninitialised value, and on any memory definitely lost, that the driver's,
# the loader's and the toolkit's suppressions do not account for.
#   run.sh CUBEVIEW SUPPRESSIONS [WORK_DIR]
set -euo pipefail
viewer=$1
suppressions=$2
work=${3:-$(mktemp -d)}
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/packages.sh"
. "$root/scripts/display.sh"
mkdir -p "$work"
log=$work/memcheck.log

fail() {
    echo "memcheck: $*" >&2
    [ -f "$log" ] && cat "$log" >&2
    exit 1
}

start_xvfb
viewerPid=
# Under set -e a failed kill (the viewer already gone) would end the clean-up early
# and leave the server running.
cleanup() {
    if [ -n "$viewerPid" ]; then kill "$viewerPid" 2>/dev/null || true; fi
    stop_xvfb
}
trap cleanup EXIT

# The driver is unloaded when the display closes, before the leak check:
# --keep-debuginfo keeps its frames named, so that its suppressions match.
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
valgrind --tool=memcheck --error-exitcode=97 --leak-check=full --show-leak-kinds=definite \
    --errors-for-leak-kinds=definite --keep-debuginfo=yes --num-callers=30 \
    --suppressions="$suppressions" --log-file="$log" "$viewer" >"$work/stdout" 2>"$work/stderr" &
viewerPid=$!

# Slow under valgrind: up to two minutes for the window.
window=$(wait_for_window "$viewer" "$viewerPid" 120) || fail "no viewer window"

sleep 3 # a few frames
xdotool mousemove --window "$window" 400 300
sleep 0.5
xdotool key space
sleep 1
xdotool key d
sleep 1
xdotool mousedown 1
for x in 410 420 430 440 450; do
    xdotool mousemove --window "$window" "$x" 320
    sleep 0.2
done
xdotool mouseup 1
sleep 1
xdotool key Escape

status=0
for _ in $(seq 480); do
    kill -0 "$viewerPid" 2>/dev/null || break
    sleep 0.25
done
kill -0 "$viewerPid" 2>/dev/null && fail "the viewer did not end on Escape within two minutes"
wait "$viewerPid" || status=$?
viewerPid=

grep -q "ERROR SUMMARY: 0 errors" "$log" || fail "memcheck found errors (exit status $status)"
[ "$status" -eq 0 ] || fail "the viewer ended with status $status"
grep -q "Video card supports GL_ARB_vertex_buffer_object." "$work/stdout" ||
    fail "the viewer did not report buffer objects: $(cat "$work/stdout")"
grep -E "definitely lost|ERROR SUMMARY" "$log"
echo "memcheck: no errors and no definite leaks"
