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

# The consumer's compiler (gcc or clang, from CONSUMER_COMPILER) and language
# standard (c++11, c++17 or c99, from CONSUMER_STANDARD); g++ and C++17 unless told.
consumerCompiler=${CONSUMER_COMPILER:-gcc}
consumerStandard=${CONSUMER_STANDARD:-c++17}
case "$consumerCompiler" in
gcc) consumerCC=gcc consumerCXX=g++ ;;
clang) consumerCC=clang consumerCXX=clang++ ;;
*) fail "CONSUMER_COMPILER is $consumerCompiler: gcc or clang" ;;
esac
case "$consumerStandard" in
c++11 | c++17) consumerLanguage=c++ ;;
c99) consumerLanguage=c ;;
*) fail "CONSUMER_STANDARD is $consumerStandard: c++11, c++17 or c99" ;;
esac

# What an installed prefix $1 must look like: every header in include/glExtension/,
# nothing else of ours loose in include/, and the licence.
checkInstalledTree() {
    local loose
    loose=$(find "$1/include" -mindepth 1 -maxdepth 1 ! -name glExtension -printf '%f\n')
    [ -z "$loose" ] || fail "installed loose in include/: $(tr '\n' ' ' <<<"$loose")"
    [ -f "$1/include/glExtension/glExtension.h" ] || fail "include/glExtension/glExtension.h is not installed"
    [ -z "$(find "$1/include/glExtension" -mindepth 1 ! -name '*.h')" ] || fail "include/glExtension holds more than headers"
    grep -q '^Copyright (c) .* the cubeview developers$' "$1/share/doc/glextension/LICENSE" 2>/dev/null ||
        fail "share/doc/glextension/LICENSE is not installed"
}

# Installs build directory $1 into a staging prefix and moves it to $2: an
# installed package must not depend on where it was first put.
installMoved() {
    quiet cmake --install "$1" --prefix "$work/staging"
    rm -rf "$2"
    mv "$work/staging" "$2"
    checkInstalledTree "$2"
}

libdirOf() {
    local found
    found=$(find "$1" -name 'libglextension.*' -printf '%h\n' | sort -u)
    [ -n "$found" ] || fail "no libglextension installed in $1"
    echo "$found"
}

# CMake project $2 built against the installed package in prefix $1, which its
# find_package must take, with the consumer's compiler and standard; the words
# after $2 go to its configure. Sets consumerDir.
cmakeConsumer() {
    local prefix=$1 project=$2
    shift 2
    consumerDir="$work/consumer"
    local language=(-DCMAKE_C_COMPILER="$consumerCC")
    [ "$consumerLanguage" = c ] ||
        language=(-DCMAKE_CXX_COMPILER="$consumerCXX" -DCMAKE_CXX_STANDARD="${consumerStandard#c++}")
    quiet cmake -S "$project" -B "$consumerDir" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON \
        "${language[@]}" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
        -DCMAKE_SHARED_LINKER_FLAGS="$flags" "$@"
    grep -q "glExtension from $prefix/" "$work/step.log" || fail "find_package did not take the installed package"
    quiet cmake --build "$consumerDir" -j"$buildJobs"
}

# Program source $3 alone, compiled into $4 with the consumer's compiler and
# standard and what pkg-config says for prefix $1 (with --static when $2 is
# static, empty for the shared library); the words after $4 go to the compiler
# before the source. The program makes its EGL context itself, so it asks for egl
# too: the registry's own window-system libraries are its private business.
pkgConfigConsumer() {
    local prefix=$1 linkage=$2 program=$3 output=$4 libdir pcflags compiler=$consumerCXX
    shift 4
    [ "$consumerLanguage" = c++ ] || compiler=$consumerCC
    libdir=$(libdirOf "$prefix")
    export PKG_CONFIG_PATH="$libdir/pkgconfig"
    pcflags=$(pkg-config --cflags --libs ${linkage:+--$linkage} glextension) || fail "pkg-config knows no glextension"
    echo "pkg-config: $pcflags"
    case "$pcflags" in
    *"-L$prefix/"*) ;;
    *) fail "pkg-config points outside the installed prefix" ;;
    esac
    mkdir -p "$(dirname "$output")"
    # shellcheck disable=SC2046,SC2086 # the flags are words
    quiet "$compiler" -std="$consumerStandard" -Wall -Wextra -pedantic -Werror $flags "$@" "$program" -o "$output" \
        $pcflags $(pkg-config --cflags --libs egl)
}

# The meson project of tests/install/meson, with the C and the C++ consumer beside
# it, built against the installed package: dependency('glextension') through
# method $1 (pkg-config or cmake), static when $2 is static. $3 is the prefix
# (CMake's prefix path), $4 the folder of the pkg-config module. Builds into
# $work/meson and sets mesonPrograms to the two programs.
mesonConsumer() {
    local method=$1 linkage=$2 prefix=$3 pkgConfigDir=$4 project="$work/mesonProject" static=false
    [ "$linkage" != static ] || static=true
    rm -rf "$project" "$work/meson"
    mkdir -p "$project"
    cp "$src/tests/install/meson/meson.build" "$src/tests/install/meson/meson_options.txt" \
        "$src/tests/install/cConsumer/main.c" "$src/tests/install/consumer/main.cpp" \
        "$src/tests/install/consumer/registryCheck.h" "$src/tests/install/consumer/surfacelessContext.h" "$project/"
    # Only the prefix named is searched: no PKG_CONFIG_PATH or CMake prefix of the caller.
    quiet env -u PKG_CONFIG_PATH -u CMAKE_PREFIX_PATH CC="$consumerCC" CXX="$consumerCXX" \
        meson setup "$work/meson" "$project" -Dmethod="$method" -Dstatic="$static" \
        -Dpkg_config_path="$pkgConfigDir" -Dcmake_prefix_path="$prefix"
    grep -q "glextension .* through ${method//-/}\$" "$work/step.log" ||
        fail "meson did not find glextension through $method: $(grep -i glextension "$work/step.log" | head -n3)"
    ! grep -q 'WARNING: CMake: Dependency' "$work/step.log" ||
        fail "meson's CMake method leaves out a dependency: $(grep 'WARNING: CMake: Dependency' "$work/step.log" | head -n3)"
    quiet meson compile -C "$work/meson" -j "$buildJobs"
    # shellcheck disable=SC2034 # for the sourcing script
    mesonPrograms=("$work/meson/cConsumer" "$work/meson/consumer")
}
