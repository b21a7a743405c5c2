#!/usr/bin/env bash
# The registry taken from outside, as a user's project takes it.
#   run.sh MODE SOURCE_DIR BUILD_DIR WORK_DIR [SHARED_PREFIX]
# MODE is one of
#   static.cmake, static.pkg-config  install BUILD_DIR (a static build), move the prefix
#                                    (an installed package must not depend on where it was
#                                    first put), build the consumer against it, run it
#   shared.build                     build the shared library from SOURCE_DIR and install it
#                                    into WORK_DIR/prefix, moved likewise
#   shared.cmake, shared.pkg-config  the consumer against that shared install (SHARED_PREFIX)
#   shared.symbols                   what that shared library exports
#   subdirectory, fetchContent       a parent project that takes a copy of the tree in
# CONSUMER_FLAGS holds the compiler flags the library in BUILD_DIR was built with
# that its users must share (the sanitizers').
set -euo pipefail
mode=$1
src=$(cd "$2" && pwd)
build=$3
work=$4
sharedPrefix=${5:-}
consumer="$src/tests/install/consumer"
flags=${CONSUMER_FLAGS:-}
# The context is surfaceless: no X server is needed, and none is reached for.
unset DISPLAY WAYLAND_DISPLAY

. "$src/tests/install/consumerSteps.sh"

needed() {
    readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
}

# Program or library $1 is linked with libglextension.so.1, found at prefix $2.
checkLinkedShared() {
    grep -qx libglextension.so.1 <<<"$(needed "$1")" || fail "$(basename "$1") does not need libglextension.so.1"
    grep -q "libglextension.so.1 => $2/" <<<"$(ldd "$1")" || fail "$(basename "$1") does not load $2's libglextension.so.1"
}

checkLinkedStatic() {
    ! grep -q libglextension <<<"$(needed "$1")" || fail "$(basename "$1") needs a shared libglextension"
}

# A parent project that takes a copy of the tree in, through add_subdirectory or
# FetchContent, on a machine with no GoogleTest and no freeglut: it builds the
# library and its own programs, and nothing of ours runs as a test of its own.
subproject() {
    local from=$1 source
    mkdir -p "$work/tree"
    tar -C "$src" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$work/tree" -xf -
    if [ "$from" = fetchContent ]; then
        tar -C "$work" -czf "$work/cubeview.tar.gz" tree
        rm -rf "$work/tree"
        source="$work/cubeview.tar.gz"
    else
        source="$work/tree"
    fi
    local parent="$work/parent"
    # Makefiles, whose help target lists every target.
    quiet cmake -G "Unix Makefiles" -S "$consumer" -B "$parent" -DGLEXTENSION_FROM="$from" \
        -DGLEXTENSION_SOURCE="$source" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUBEVIEW_WERROR=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_GLUT=ON
    # The targets beside CMake's own and those for single source files: the
    # library and the parent's three.
    local targets
    targets=$(cmake --build "$parent" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p' |
        grep -Evx 'all|clean|depend|edit_cache|rebuild_cache|test|install(/local|/strip)?|list_install_components|.*\.[ios]' |
        sort | tr '\n' ' ')
    [ "$targets" = "consumer glextension plugin pluginLoader " ] ||
        fail "the parent has targets beyond the library and its own: $targets"
    local tests
    tests=$(ctest --test-dir "$parent" -N | sed -n 's/^ *Test *#[0-9]*: *//p' | sort | tr '\n' ' ')
    [ "$tests" = "consumer plugin " ] || fail "the parent lists tests beyond its own: $tests"
    quiet cmake --build "$parent" -j6
    [ -n "$(find "$parent" -name libglextension.a)" ] || fail "the subproject did not build the static library"
    checkLinkedStatic "$parent/consumer"
    "$parent/consumer"
    "$parent/pluginLoader" "$parent/libplugin.so"
    [ "$from" = subdirectory ] || return 0

    # A parent that asks for the viewer and the tests gets them.
    local optIn="$work/optIn"
    quiet cmake -G "Unix Makefiles" -S "$consumer" -B "$optIn" -DGLEXTENSION_FROM="$from" \
        -DGLEXTENSION_SOURCE="$source" -DCUBEVIEW_BUILD_VIEWER=ON -DCUBEVIEW_BUILD_TESTS=ON
    grep -qx cubeview <<<"$(cmake --build "$optIn" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p')" ||
        fail "CUBEVIEW_BUILD_VIEWER=ON gives the parent no viewer"
    grep -q 'install\.static\.cmake' <<<"$(ctest --test-dir "$optIn" -N)" ||
        fail "CUBEVIEW_BUILD_TESTS=ON gives the parent none of the tests"
}

rm -rf "$work"
mkdir -p "$work"
case "$mode" in
static.cmake)
    installMoved "$build" "$work/prefix"
    cmakeConsumer "$work/prefix" "$consumer"
    checkLinkedStatic "$consumerDir/consumer"
    "$consumerDir/consumer"
    "$consumerDir/pluginLoader" "$consumerDir/libplugin.so"
    ;;
static.pkg-config)
    installMoved "$build" "$work/prefix"
    consumerDir="$work/consumer"
    pkgConfigConsumer "$work/prefix" static "$consumer/main.cpp" "$consumerDir/consumer"
    checkLinkedStatic "$consumerDir/consumer"
    "$consumerDir/consumer"
    ;;
shared.build)
    quiet cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUBEVIEW_WERROR=ON \
        -DBUILD_SHARED_LIBS=ON -DCUBEVIEW_BUILD_VIEWER=OFF -DGLEXTENSION_BUILD_GLEXTINFO=OFF
    quiet cmake --build "$work/build" -j6 --target glextension
    installMoved "$work/build" "$work/prefix"
    libdir=$(libdirOf "$work/prefix")
    [ ! -e "$libdir/libglextension.a" ] || fail "a shared build installed a static library"
    [ "$(readlink "$libdir/libglextension.so")" = libglextension.so.1 ] || fail "libglextension.so is not a link to libglextension.so.1"
    [ -f "$libdir/libglextension.so.1.0.0" ] || fail "libglextension.so.1.0.0 is not installed"
    grep -q 'SONAME.*\[libglextension\.so\.1\]' <<<"$(readelf -d "$libdir/libglextension.so.1")" || fail "the soname is not libglextension.so.1"
    echo "installed: $(cd "$libdir" && ls libglextension.so*)"
    ;;
shared.cmake)
    cmakeConsumer "$sharedPrefix" "$consumer"
    for program in consumer libplugin.so; do
        checkLinkedShared "$consumerDir/$program" "$sharedPrefix"
    done
    "$consumerDir/consumer"
    "$consumerDir/pluginLoader" "$consumerDir/libplugin.so"
    ;;
shared.pkg-config)
    consumerDir="$work/consumer"
    pkgConfigConsumer "$sharedPrefix" "" "$consumer/main.cpp" "$consumerDir/consumer"
    # The prefix is no system directory: the loader is told where it is.
    export LD_LIBRARY_PATH
    LD_LIBRARY_PATH=$(libdirOf "$sharedPrefix")
    checkLinkedShared "$consumerDir/consumer" "$sharedPrefix"
    "$consumerDir/consumer"
    ;;
shared.symbols)
    library=$(libdirOf "$sharedPrefix")/libglextension.so.1
    nm -D --defined-only "$library" | awk '{ print $2, $3 }' >"$work/exports"
    # Every pointer of the table, as data, and the class's members.
    pointers=$(sed -n 's/.*ENTRY([A-Z][A-Za-z0-9_]*, *\([A-Za-z0-9_]*\),.*/p\1/p' "$src/src/glextension/glExtensionTable.h")
    [ -n "$pointers" ] || fail "no entry points read from the table"
    missing=$( (echo "$pointers"; echo pwglGetExtensionsStringARB) | while read -r name; do
        grep -Eqx "[BD] $name" "$work/exports" || echo "$name"
    done)
    [ -z "$missing" ] || fail "not exported as data: $(tr "\n" " " <<<"$missing" | cut -c1-200)"
    nm -DC --defined-only "$library" | cut -d' ' -f3- >"$work/exports.demangled"
    for member in 'glExtension::getInstance()' 'glExtension::isSupported(std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > const&) const' \
        'glExtension::getExtensions[abi:cxx11]() const' 'glExtension::toLower(std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > const&)'; do
        grep -qxF "$member" "$work/exports.demangled" || fail "$member is not exported"
    done
    # Beside those, only the class's other members and the linker's own markers.
    unexpected=$(grep -Ev '^(p[A-Za-z0-9_]+|glExtension::.*|glExtension(IsSupported|Count|Name)|__bss_start|_edata|_end)$' "$work/exports.demangled" || true)
    [ -z "$unexpected" ] || fail "exported beyond the API: $unexpected"
    # By name, parameter types left aside (the private constructor takes a binding).
    for internal in windowSystem currentGLXBinding currentEGLBinding splitNames sortByRuns 'anonymous namespace'; do
        ! sed 's/(.*//' "$work/exports.demangled" | grep "$internal" || fail "the internal $internal is exported"
    done
    echo "libglextension.so.1 exports $(grep -c '^p' "$work/exports.demangled") pointers and $(grep -c '^glExtension::' "$work/exports.demangled") members"
    ;;
subdirectory | fetchContent)
    subproject "$mode"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
