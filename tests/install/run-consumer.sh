#!/usr/bin/env bash
# Installs a build tree of the registry into a fresh prefix, moves the prefix
# (an installed package must not depend on where it was first put), builds the
# consumer program against it and runs it.
#   run-consumer.sh cmake|pkg-config BUILD_DIR WORK_DIR
# CONSUMER_FLAGS holds the compiler flags the library was built with that its
# users must share (the sanitizers').
set -euo pipefail
mode=$1
build=$2
work=$3
consumer=$(cd "$(dirname "$0")/consumer" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/staging" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install $build"
}
mv "$work/staging" "$work/prefix"
prefix="$work/prefix"
libdir=$(find "$prefix" -name libglextension.a -printf '%h\n')
[ -n "$libdir" ] || fail "no libglextension.a installed"
for header in glExtension.h glExtensionTable.h glExtensionWGL.h; do
    [ -f "$prefix/include/$header" ] || fail "$header is not installed"
done

case "$mode" in
cmake)
    cmake -S "$consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON -DCMAKE_CXX_FLAGS="${CONSUMER_FLAGS:-}" \
        -DCMAKE_EXE_LINKER_FLAGS="${CONSUMER_FLAGS:-}" | tee "$work/configure.log"
    grep -q "glExtension from $prefix/" "$work/configure.log" || fail "find_package did not take the installed package"
    cmake --build "$work/consumer"
    program="$work/consumer/consumer"
    ;;
pkg-config)
    export PKG_CONFIG_PATH="$libdir/pkgconfig"
    flags=$(pkg-config --cflags --libs --static glextension) || fail "pkg-config knows no glextension"
    echo "pkg-config: $flags"
    case "$flags" in
    *"$prefix/"*) ;;
    *) fail "pkg-config points outside the installed prefix" ;;
    esac
    mkdir -p "$work/consumer"
    program="$work/consumer/consumer"
    # shellcheck disable=SC2086 # the flags are words
    g++ -std=c++17 -Wall -Wextra -Wpedantic -Werror ${CONSUMER_FLAGS:-} "$consumer/main.cpp" -o "$program" $flags
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac

"$program"
