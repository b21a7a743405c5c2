#!/usr/bin/env bash
# Checks the cross-built glextinfo.exe under Wine: a WGL context on a hidden window,
# the three WGL rows listed and fully found, --core, --json, --has in either letter
# case, --limits, --list, no driver to load, and a binding this build lacks refused
# as bad usage.
#   checkUnderWine.sh GLEXTINFO_EXE
# Runs inside tests/wgl/run-under-wine.sh, which has set up Wine and an X server.
set -uo pipefail
exe=$1
failures=0

check() {
    if [ "$1" != "$2" ]; then
        echo "FAIL: $3: got '$1', expected '$2'" >&2
        failures=$((failures + 1))
    fi
}

# Runs glextinfo.exe with the arguments; leaves its output in out, err and status.
run() {
    local errFile
    errFile=$(mktemp)
    out=$(timeout 120 wine "$exe" "$@" 2>"$errFile" | tr -d '\r')
    status=${PIPESTATUS[0]}
    err=$(tr -d '\r' <"$errFile")
    rm -f "$errFile"
}

run
check "$status" 0 "glextinfo.exe: status"
check "$(grep -c '^binding: WGL$' <<<"$out")" 1 "glextinfo.exe: binding line"
for row in WGL_ARB_pixel_format WGL_ARB_create_context WGL_EXT_swap_control; do
    line=$(grep "^  $row " <<<"$out")
    read -r _ state count _ <<<"$line"
    check "$state" listed "$row: listed"
    check "${count%/*}" "${count#*/}" "$row: entry points found of total ($line)"
done

run --core
check "$status" 0 "glextinfo.exe --core: status"
check "$(grep -c '^profile: core$' <<<"$out")" 1 "glextinfo.exe --core: profile line"

run --json
check "$status" 0 "glextinfo.exe --json: status"
check "$(head -c1 <<<"$out")" "{" "glextinfo.exe --json: an object"
check "$(grep -c '^  "binding": "WGL",$' <<<"$out")" 1 "glextinfo.exe --json: binding"

for query in "WGL_ARB_create_context 0" "wgl_arb_create_context 0" "GL_ARB_SYNC 0" "WGL_XYZ_not_there 1"; do
    # shellcheck disable=SC2086 # the name and the status expected, two words
    set -- $query
    run --has "$1"
    check "$status:$out" "$2:" "glextinfo.exe --has $1"
done

# No driver to load: status 3 and glextinfo's one line, last. Before it come the
# host libGL's own lines, which Wine's host side writes out of glextinfo's reach.
for way in "" --core "--gles 2"; do
    # shellcheck disable=SC2086 # each way is zero or more words
    LIBGL_DRIVERS_PATH=/nonexistent run $way --has GL_ARB_sync
    check "$status:$out" "3:" "glextinfo.exe $way with no driver: status and output (stderr: $err)"
    check "$(grep -c '^glextinfo: ' <<<"$err")" 1 "glextinfo.exe $way with no driver: one line of its own ($err)"
    last=$(tail -n1 <<<"$err")
    check "${last%% (error *}" "glextinfo: no OpenGL pixel format" "glextinfo.exe $way with no driver: its line, last"
done

# Limits through WGL's lookups (glGetInteger64v, glGetIntegeri_v) and opengl32's own.
run --limits
check "$status" 0 "glextinfo.exe --limits: status"
check "$(grep -c '^limits: [0-9]* (unknown [0-9]*)$' <<<"$out")" 1 "glextinfo.exe --limits: heading"
check "$(grep -Ec '^  GL_MAX_TEXTURE_SIZE +[0-9]+$' <<<"$out")" 1 "glextinfo.exe --limits: GL_MAX_TEXTURE_SIZE"
check "$(grep -Ec '^  GL_MAX_COMPUTE_WORK_GROUP_SIZE +[0-9]+, [0-9]+, [0-9]+$' <<<"$out")" 1 \
    "glextinfo.exe --limits: GL_MAX_COMPUTE_WORK_GROUP_SIZE"

run --list 'wgl_arb_*'
check "$status" 0 "glextinfo.exe --list: status"
check "$(grep -c '^WGL_ARB_create_context$' <<<"$out")" 1 "glextinfo.exe --list: WGL_ARB_create_context"

run --egl
check "$status" 2 "glextinfo.exe --egl: status"
check "$(head -n1 <<<"$err")" "glextinfo: unknown option '--egl'" "glextinfo.exe --egl: message"

[ "$failures" -eq 0 ] && echo "glextinfo.exe: all checks passed"
[ "$failures" -eq 0 ]
