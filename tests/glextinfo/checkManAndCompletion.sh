#!/usr/bin/env bash
# glextinfo's manual page and bash completion against the command itself: the page
# renders without warnings and documents every option that --help lists, and no
# other; the completion offers exactly those options, and what each place takes.
#   checkManAndCompletion.sh man|completion GLEXTINFO FILE
# FILE is the built manual page (glextinfo.1) or the completion script.
set -euo pipefail
mode=$1
glextinfo=$2
file=$3

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The options of the usage text, one per line, sorted.
helpOptions=$("$glextinfo" --help | grep -Eo -- '(^|[ [|])--?[a-z][a-z-]*' | grep -Eo -- '--?[a-z][a-z-]*' | sort -u)
[ -n "$helpOptions" ] || fail "no options read from glextinfo --help"

case "$mode" in
man)
    export LC_ALL=C.UTF-8
    # Narrow and wide, as line filling is where groff warns.
    for width in 60 80 132; do
        warnings=$(MANWIDTH=$width man --warnings -l "$file" 2>&1 >/dev/null) || fail "man -l $file failed"
        [ -z "$warnings" ] || fail "man --warnings at width $width: $warnings"
    done
    rendered=$(MANWIDTH=80 man -l "$file" 2>/dev/null)
    # The options that OPTIONS describes: its items begin 7 spaces in.
    documented=$(sed -n '/^OPTIONS$/,/^[A-Z]/p' <<<"$rendered" | grep -Eo -- '^       --?[a-z][a-z-]*(, --?[a-z][a-z-]*)?' |
        grep -Eo -- '--?[a-z][a-z-]*' | sort -u)
    [ "$documented" = "$helpOptions" ] ||
        fail "the page's options differ from --help's: $(diff <(echo "$helpOptions") <(echo "$documented") | grep '^[<>]' | tr '\n' ' ')"
    grep -q "glextinfo $("$glextinfo" --version | cut -d' ' -f2)" <<<"$rendered" || fail "the page does not carry glextinfo's version"
    # Every exit status that --help names, and the peers' pages.
    statuses=$(sed -n '/^EXIT STATUS$/,/^[A-Z]/p' <<<"$rendered" | grep -Eo '^       [0-9]+( |$)' | tr -d ' ' | paste -sd' ' || true)
    [ "$statuses" = "0 1 2 3 4" ] || fail "EXIT STATUS documents '$statuses', not 0 1 2 3 4"
    seeAlso=$(sed -n '/^SEE ALSO$/,/^[A-Z]/p' <<<"$rendered" | tr -s ' \n' ' ')
    for page in 'glxinfo(1)' 'eglinfo(1)' 'glewinfo(1)'; do
        grep -qF "$page" <<<"$seeAlso" || fail "SEE ALSO lacks $page"
    done
    echo "glextinfo.1 documents $(wc -l <<<"$documented") options and renders without warnings"
    ;;
completion)
    # The completion runs glextinfo itself for --list, as the words name it.
    PATH="$(dirname "$glextinfo"):$PATH"
    export PATH
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    touch "$scratch/report-a.json" "$scratch/report-b.json" "$scratch/other.txt"
    cd "$scratch"
    # The completion's answer for the words of a command line whose last word is
    # being completed, split as bash splits them (at = too).
    complete() {
        bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _glextinfo; printf "%s\n" "${COMPREPLY[@]}" | sort' \
            complete "$file" "$@"
    }
    offered=$(complete glextinfo -)
    [ "$offered" = "$helpOptions" ] ||
        fail "the completion's options differ from --help's: $(diff <(echo "$helpOptions") <(echo "$offered") | grep '^[<>]' | tr '\n' ' ')"
    while IFS='|' read -r words expected; do
        # shellcheck disable=SC2086 # the words are the command line
        got=$(complete $words "" | paste -sd' ')
        [ "$got" = "$expected" ] || fail "completing '$words ': got '$got', expected '$expected'"
    done <<'CASES'
glextinfo --gles|1 2 3
glextinfo --core --gles|1 2 3
glextinfo --has|
glextinfo --has GL_ARB_sync|
glextinfo --has GL_ARB_sync --gles|
glextinfo --gles =|1 2 3
glextinfo --core --gles =|1 2 3
glextinfo --compare|other.txt report-a.json report-b.json
glextinfo --compare report-a.json|other.txt report-a.json report-b.json
glextinfo --compare report-a.json report-b.json|
glextinfo --list=GL_ARB_sync --compare|other.txt report-a.json report-b.json
CASES
    while IFS='|' read -r words expected; do
        # shellcheck disable=SC2086
        got=$(complete $words | paste -sd' ')
        [ "$got" = "$expected" ] || fail "completing '$words': got '$got', expected '$expected'"
    done <<'CASES'
glextinfo --j|--json
glextinfo --json --ver|--version
glextinfo --g|--gles --glx
glextinfo --gles 2|2
glextinfo --gles = 2|2
glextinfo --gles = 4|
glextinfo --lim|--limits
glextinfo --e|--egl --entry-points
glextinfo --compare rep|report-a.json report-b.json
glextinfo --compare report-a.json rep|report-a.json report-b.json
glextinfo --list GL_ARB_vertex_b|GL_ARB_vertex_buffer_object
glextinfo --list = gl_arb_vertex_buffer_o|GL_ARB_vertex_buffer_object
glextinfo --gles 2 --list GL_OES_vertex_array_o|GL_OES_vertex_array_object
glextinfo --list EGL_KHR_surfaceless_c|EGL_KHR_surfaceless_context
glextinfo --list GL_XYZ_not_there|
glextinfo --list GL_ARB_*|
CASES
    echo "the completion offers the $(wc -l <<<"$offered") options of --help"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
