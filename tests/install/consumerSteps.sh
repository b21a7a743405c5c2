# shellcheck shell=bash disable=SC2154 # work and flags are the sourcing script's
# The steps of the tests that take the registry from outside, sourced by
# tests/install/run.sh and tests/extensions/run.sh. They expect
#   work   the test's own scratch directory (it holds the logs and the staging prefix)
#   flags  the compiler flags the installed library was built with that its users
#          must share (the sanitizers'), empty for none
# Output is searched as a whole (grep -q <<<"$(...)"), never piped into grep -q:
# its early exit would fail the writer with SIGPIPE, and pipefail the check.

# Build jobs: CMAKE_BUILD_PARALLEL_LEVEL when it is set, else one per processor.
buildJobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs a command with its output in a log, shown only when it fails; the log of
# the last step stays in $work/step.log for the caller to search.
quiet() {
    local log="$work/step.log"
    "$@" >"$log" 2>&1 || {
        cat "$log" >&2
        fail "$*"
    }
}

# Installs build directory $1 into a staging prefix and moves it to $2: an
# installed package must not depend on where it was first put.
installMoved() {
    quiet cmake --install "$1" --prefix "$work/staging"
    rm -rf "$2"
    mv "$work/staging" "$2"
    for header in glExtension.h glExtensionExport.h glExtensionTable.h glExtensionWGL.h; do
        [ -f "$2/include/$header" ] || fail "$header is not installed"
    done
}

libdirOf() {
    local found
    found=$(find "$1" -name 'libglextension.*' -printf '%h\n' | sort -u)
    [ -n "$found" ] || fail "no libglextension installed in $1"
    echo "$found"
}

# CMake project $2 built against the installed package in prefix $1, which its
# find_package must take; sets consumerDir.
cmakeConsumer() {
    consumerDir="$work/consumer"
    quiet cmake -S "$2" -B "$consumerDir" -DCMAKE_PREFIX_PATH="$1" -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON \
        -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags"
    grep -q "glExtension from $1/" "$work/step.log" || fail "find_package did not take the installed package"
    quiet cmake --build "$consumerDir" -j"$buildJobs"
}

# Program source $3 alone, compiled into $4 with what pkg-config says for prefix $1
# (with --static when $2 is static, empty for the shared library); the words after
# $4 go to the compiler before the source.
pkgConfigConsumer() {
    local prefix=$1 linkage=$2 program=$3 output=$4 libdir pcflags
    shift 4
    libdir=$(libdirOf "$prefix")
    export PKG_CONFIG_PATH="$libdir/pkgconfig"
    pcflags=$(pkg-config --cflags --libs ${linkage:+--$linkage} glextension) || fail "pkg-config knows no glextension"
    echo "pkg-config: $pcflags"
    case "$pcflags" in
    *"-L$prefix/"*) ;;
    *) fail "pkg-config points outside the installed prefix" ;;
    esac
    mkdir -p "$(dirname "$output")"
    # shellcheck disable=SC2086 # the flags are words
    quiet g++ -std=c++17 -Wall -Wextra -Wpedantic -Werror $flags "$@" "$program" -o "$output" $pcflags
}
