#!/usr/bin/env bash
# The registry taken from outside, as a user's project takes it.
#   run.sh MODE SOURCE_DIR BUILD_DIR WORK_DIR [SHARED_PREFIX]
# MODE is one of
#   static.cmake, static.pkg-config  install BUILD_DIR (a static build), move the prefix
#                                    (an installed package must not depend on where it was
#                                    first put), build the consumer against it, run it
#   tree                             install BUILD_DIR and list what lands where
#   shared.build                     build the shared library from SOURCE_DIR and install it
#                                    into WORK_DIR/prefix, moved likewise
#   shared.cmake, shared.pkg-config  the consumer against that shared install (SHARED_PREFIX)
#   symbols                          what that shared library exports
#   coexistence                      BUILD_DIR's static install and that shared one in one
#                                    prefix, in either order, and the consumer choosing
#   subdirectory, fetchContent,      a parent project that takes a copy of the tree in
#   fetchContentGit                  (FetchContent from an archive with its hash, or from a
#                                    repository at a tag)
#   libraryAlone                     the README's build and install of the library alone
#   static.meson-pkg-config,         install BUILD_DIR (a static build), build the C and
#   static.meson-cmake               the C++ consumer with meson through that method, run them
#   shared.meson-pkg-config,         the same against the shared install (SHARED_PREFIX)
#   shared.meson-cmake
#   names                            install BUILD_DIR (a static build): find_package under
#                                    both names of the package, and the versions it accepts
# CONSUMER_COMPILER (gcc, clang) and CONSUMER_STANDARD (c++11, c++17, c99) choose the
# consumer's compiler and language; c99 builds the C consumer. CONSUMER_FLAGS holds
# the compiler flags the library in BUILD_DIR was built with that its users must
# share (the sanitizers').
set -euo pipefail
mode=$1
src=$(cd "$2" && pwd)
build=$3
work=$4
sharedPrefix=${5:-}
consumer="$src/tests/install/consumer"
cConsumer="$src/tests/install/cConsumer"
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
    local fetchWords=()
    if [ "$from" = fetchContent ]; then
        # A release archive, taken by its URL and checked by its hash, as the
        # README has it.
        tar -C "$work" -czf "$work/cubeview.tar.gz" tree
        rm -rf "$work/tree"
        source="$work/cubeview.tar.gz"
        fetchWords=(-DGLEXTENSION_SOURCE_HASH="SHA256=$(sha256sum "$source" | cut -d' ' -f1)")
    elif [ "$from" = fetchContentGit ]; then
        # A repository, taken at a release tag, as the README has it.
        git -C "$work/tree" init -q
        git -C "$work/tree" add -A
        git -C "$work/tree" -c user.name=test -c user.email=test@example.org commit -qm release
        git -C "$work/tree" tag "v$PROJECT_VERSION"
        git -C "$work/tree" -c user.name=test -c user.email=test@example.org commit -q --allow-empty -m "after the release"
        source="$work/tree"
        fetchWords=(-DGLEXTENSION_GIT_TAG="v$PROJECT_VERSION")
    else
        source="$work/tree"
    fi
    local parent="$work/parent"
    # Makefiles, whose help target lists every target.
    quiet cmake -G "Unix Makefiles" -S "$consumer" -B "$parent" -DGLEXTENSION_FROM="$from" \
        -DGLEXTENSION_SOURCE="$source" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLEXTENSION_WERROR=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_GLUT=ON ${fetchWords[@]+"${fetchWords[@]}"}
    # The project's warning set is for its own targets: none of it reaches the parent's.
    grep -q -- -Wshadow "$(find "$parent" -path '*/glextension.dir/flags.make')" ||
        fail "the library is built without the project's warning set"
    for target in consumer plugin pluginLoader; do
        ! grep -q -- -Wshadow "$parent/CMakeFiles/$target.dir/flags.make" ||
            fail "the project's warning set reaches the parent's $target"
    done
    # The targets beside CMake's own and those for single source files: the
    # library and the parent's three.
    local targets
    targets=$(cmake --build "$parent" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p' |
        grep -Evx 'all|clean|depend|edit_cache|rebuild_cache|test|install(/local|/strip)?|list_install_components|.*\.[ios]' |
        sort | tr '\n' ' ')
    [ "$from" != fetchContentGit ] || grep -qx "release" <<<"$(git -C "$(find "$parent/_deps" -maxdepth 1 -name 'cubeview-src')" log -1 --format=%s)" ||
        fail "FetchContent did not take the tagged commit"
    [ "$targets" = "consumer glextension plugin pluginLoader " ] ||
        fail "the parent has targets beyond the library and its own: $targets"
    local tests
    tests=$(ctest --test-dir "$parent" -N | sed -n 's/^ *Test *#[0-9]*: *//p' | sort | tr '\n' ' ')
    [ "$tests" = "consumer plugin " ] || fail "the parent lists tests beyond its own: $tests"
    quiet cmake --build "$parent" -j"$buildJobs"
    [ -n "$(find "$parent" -name libglextension.a)" ] || fail "the subproject did not build the static library"
    checkLinkedStatic "$parent/consumer"
    "$parent/consumer"
    "$parent/pluginLoader" "$parent/libplugin.so"
    [ "$from" = subdirectory ] || return 0

    # A parent that asks for the viewer and the tests gets them.
    local optIn="$work/optIn"
    quiet cmake -G "Unix Makefiles" -S "$consumer" -B "$optIn" -DGLEXTENSION_FROM="$from" \
        -DGLEXTENSION_SOURCE="$source" -DGLEXTENSION_BUILD_VIEWER=ON -DGLEXTENSION_BUILD_TESTS=ON
    # The parent chose no build type, and the subproject leaves that alone.
    grep -qx 'CMAKE_BUILD_TYPE:STRING=' "$optIn/CMakeCache.txt" || fail "the subproject set the parent's build type"
    grep -qx cubeview <<<"$(cmake --build "$optIn" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p')" ||
        fail "GLEXTENSION_BUILD_VIEWER=ON gives the parent no viewer"
    grep -q 'install\.static\.cmake' <<<"$(ctest --test-dir "$optIn" -N)" ||
        fail "GLEXTENSION_BUILD_TESTS=ON gives the parent none of the tests"
}

# The consumer of the chosen language against prefix $1, through find_package
# (cmake) or pkg-config with linkage $3 (static, or empty for shared) when $2 is
# pkg-config; runs what it built. The words after $3 go to the CMake configure.
buildAndRunConsumer() {
    local prefix=$1 how=$2 linkage=$3
    shift 3
    consumerDir="$work/consumer"
    if [ "$consumerLanguage" = c ]; then
        if [ "$how" = cmake ]; then
            cmakeConsumer "$prefix" "$cConsumer" "$@"
        else
            pkgConfigConsumer "$prefix" "$linkage" "$cConsumer/main.c" "$consumerDir/cConsumer"
        fi
        programs=("$consumerDir/cConsumer")
    elif [ "$how" = cmake ]; then
        cmakeConsumer "$prefix" "$consumer" "$@"
        programs=("$consumerDir/consumer" "$consumerDir/libplugin.so")
    else
        pkgConfigConsumer "$prefix" "$linkage" "$consumer/main.cpp" "$consumerDir/consumer"
        programs=("$consumerDir/consumer")
    fi
    for program in "${programs[@]}"; do
        if [ -n "$linkage" ]; then checkLinkedStatic "$program"; else checkLinkedShared "$program" "$prefix"; fi
    done
    # The registry's window-system libraries are its own: with pkg-config, a shared
    # consumer is not linked with GLX (the plugin's loader is not ours to check).
    if [ "$how" = pkg-config ] && [ -z "$linkage" ]; then
        ! grep -q '^libGLX' <<<"$(needed "${programs[0]}")" || fail "the shared consumer is linked with libGLX: pkg-config overlinks"
    fi
    "${programs[0]}"
    [ "${#programs[@]}" -eq 1 ] || "$consumerDir/pluginLoader" "$consumerDir/libplugin.so"
}

# The names a header declares as the API: in glExtension.h the public members of
# class glExtension (deleted ones aside), in glExtensionC.h the C functions.
publicMembers() {
    awk '/^class [A-Z_ ]*glExtension[ ]*\{/ { inClass = 1; access = "private"; next }
         inClass && /^};/ { inClass = 0 }
         inClass && /^ *public:/ { access = "public"; next }
         inClass && /^ *(private|protected):/ { access = "other"; next }
         inClass && access == "public" && !/= *delete/ && match($0, /[A-Za-z_~][A-Za-z0-9_]*\(/) {
             print substr($0, RSTART, RLENGTH - 1) }' "$1" | sort -u
}
cFunctions() {
    sed -n 's/^GLEXTENSION_API [^(]*[ *]\(glExtension[A-Za-z0-9_]*\)(.*/\1/p' "$1" | sort -u
}

rm -rf "$work"
mkdir -p "$work"
case "$mode" in
static.cmake | static.pkg-config)
    installMoved "$build" "$work/prefix"
    buildAndRunConsumer "$work/prefix" "${mode#static.}" static
    ;;
static.meson-* | shared.meson-*)
    linkage=${mode%%.*}
    if [ "$linkage" = static ]; then
        installMoved "$build" "$work/prefix"
        prefix=$work/prefix
    else
        prefix=$sharedPrefix
        export LD_LIBRARY_PATH
        LD_LIBRARY_PATH=$(libdirOf "$prefix")
    fi
    mesonConsumer "${mode#*.meson-}" "$linkage" "$prefix" "$(libdirOf "$prefix")/pkgconfig"
    for program in "${mesonPrograms[@]}"; do
        if [ "$linkage" = static ]; then checkLinkedStatic "$program"; else checkLinkedShared "$program" "$prefix"; fi
        "$program"
    done
    ;;
tree)
    installMoved "$build" "$work/prefix"
    (cd "$work/prefix" && find . -mindepth 1 | sort)
    # Every header the library has, in its folder, and those a user names.
    for header in ${LIBRARY_HEADERS//:/ } glExtension.h glExtensionC.h glExtensionVersion.h; do
        [ -f "$work/prefix/include/glExtension/$(basename "$header")" ] || fail "$(basename "$header") is not installed in include/glExtension"
    done
    if [ "$GLEXTINFO_INSTALLED" = ON ]; then
        [ -x "$work/prefix/bin/glextinfo" ] || fail "no bin/glextinfo"
        [ -f "$work/prefix/share/man/man1/glextinfo.1.gz" ] || fail "no manual page share/man/man1/glextinfo.1.gz"
        [ -f "$work/prefix/share/bash-completion/completions/glextinfo" ] || fail "no bash completion for glextinfo"
    fi
    # The Debian packages' own documents stay out of a plain install.
    [ -z "$(find "$work/prefix/share/doc" -mindepth 1 -maxdepth 1 ! -name glextension)" ] ||
        fail "share/doc holds more than glextension/: $(ls "$work/prefix/share/doc")"
    # The version macros are the project's version.
    version=$(sed -n 's/^#define GLEXTENSION_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)$/\2/p' \
        "$work/prefix/include/glExtension/glExtensionVersion.h" | paste -sd.)
    [ "$version" = "$PROJECT_VERSION" ] || fail "glExtensionVersion.h says $version, the project $PROJECT_VERSION"
    ;;
shared.build)
    # No build type given: the project's own default, Release.
    quiet cmake -S "$src" -B "$work/build" -DGLEXTENSION_WERROR=ON \
        -DBUILD_SHARED_LIBS=ON -DGLEXTENSION_BUILD_VIEWER=OFF -DGLEXTENSION_BUILD_GLEXTINFO=OFF
    grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$work/build/CMakeCache.txt" || fail "a configure with no build type is not Release"
    quiet cmake --build "$work/build" -j"$buildJobs" --target glextension
    installMoved "$work/build" "$work/prefix"
    libdir=$(libdirOf "$work/prefix")
    [ ! -e "$libdir/libglextension.a" ] || fail "a shared build installed a static library"
    [ "$(readlink "$libdir/libglextension.so")" = libglextension.so.1 ] || fail "libglextension.so is not a link to libglextension.so.1"
    [ "$(readlink "$libdir/libglextension.so.1")" = "libglextension.so.$PROJECT_VERSION" ] ||
        fail "libglextension.so.1 is not a link to libglextension.so.$PROJECT_VERSION"
    [ -f "$libdir/libglextension.so.$PROJECT_VERSION" ] || fail "libglextension.so.$PROJECT_VERSION is not installed"
    grep -q 'SONAME.*\[libglextension\.so\.1\]' <<<"$(readelf -d "$libdir/libglextension.so.1")" || fail "the soname is not libglextension.so.1"
    echo "installed: $(cd "$libdir" && ls libglextension.so*)"
    ;;
shared.cmake | shared.pkg-config)
    # The prefix is no system directory: a program built by pkg-config's flags is
    # told at run time where the library is (CMake gives its programs a run path).
    if [ "$mode" = shared.pkg-config ]; then
        export LD_LIBRARY_PATH
        LD_LIBRARY_PATH=$(libdirOf "$sharedPrefix")
    fi
    buildAndRunConsumer "$sharedPrefix" "${mode#shared.}" ""
    ;;
symbols)
    library=$(libdirOf "$sharedPrefix")/libglextension.so.1
    headers="$sharedPrefix/include/glExtension"
    nm -D --defined-only "$library" | awk '{ print $2, $3 }' >"$work/exports"
    # Every pointer of the table, as data.
    # The built-in rows and the generated ones (every row: a shared library has all).
    pointers=$(sed -n 's/.*ENTRY([A-Z][A-Za-z0-9_]*, *\([A-Za-z0-9_]*\),.*/p\1/p' "$headers/glExtensionTable.h" \
        "$headers/glExtensionExtraRows.h" | sort -u)
    [ -n "$pointers" ] || fail "no entry points read from the table"
    missing=$( (echo "$pointers"; echo pwglGetExtensionsStringARB) | while read -r name; do
        grep -Eqx "[BD] $name" "$work/exports" || echo "$name"
    done)
    [ -z "$missing" ] || fail "not exported as data: $(tr "\n" " " <<<"$missing" | cut -c1-200)"
    # The C functions, as code under their C names.
    functions=$(cFunctions "$headers/glExtensionC.h"; cFunctions "$headers/glExtensionDropIn.h")
    [ -n "$functions" ] || fail "no C functions read from glExtensionC.h"
    for function in $functions; do
        grep -qx "T $function" "$work/exports" || fail "the C function $function is not exported"
    done
    # The public members, each exported under one signature at least, and no other
    # member: nothing private (the constructor, the core) is reachable.
    members=$(publicMembers "$headers/glExtension.h")
    [ -n "$members" ] || fail "no public members read from glExtension.h"
    nm -DC --defined-only "$library" | cut -d' ' -f3- >"$work/exports.demangled"
    exportedMembers=$(sed -n 's/^glExtension::\([A-Za-z0-9_~]*\)[([].*/\1/p' "$work/exports.demangled" | sort -u)
    [ "$exportedMembers" = "$members" ] ||
        fail "the exported members are not the public ones: $(diff <(echo "$members") <(echo "$exportedMembers") | grep '^[<>]' | tr '\n' ' ')"
    # Beside those, only the pointers, the C functions and the linker's own markers.
    unexpected=$(grep -Evx "p[A-Za-z0-9_]+|glExtension::[A-Za-z0-9_]+[[(].*|$(tr '\n' '|' <<<"$functions")__bss_start|_edata|_end" \
        "$work/exports.demangled" || true)
    [ -z "$unexpected" ] || fail "exported beyond the API: $(head -c 400 <<<"$unexpected")"
    grep -q '^p' <<<"$(grep -v -F -x -f <(echo "$pointers"; echo pwglGetExtensionsStringARB) <(sed -n 's/^\(p[A-Za-z0-9_]*\)$/\1/p' "$work/exports.demangled"))" &&
        fail "a p name exported that is no pointer of the table"
    echo "libglextension.so.1 exports $(grep -c '^p' "$work/exports.demangled") pointers, the C functions" \
        "$(tr '\n' ' ' <<<"$functions")and the members $(tr '\n' ' ' <<<"$members")"
    ;;
coexistence)
    # The two installs in one prefix, in either order, give the same files.
    for order in static-shared shared-static; do
        rm -rf "${work:?}/$order"
        for kind in ${order/-/ }; do
            if [ "$kind" = static ]; then from=$build; else from=$sharedPrefix/../build; fi
            quiet cmake --install "$from" --prefix "$work/$order"
        done
        (cd "$work/$order" && find . -type f -exec md5sum {} + | sort -k2) >"$work/$order.files"
    done
    diff "$work/static-shared.files" "$work/shared-static.files" || fail "the two orders of install give different files"
    prefix="$work/static-shared"
    for kind in static shared; do
        [ -f "$prefix/lib/cmake/glExtension/glExtension-$kind-targets.cmake" ] || fail "no $kind targets in the shared prefix"
    done
    # What the consumer's find_package takes, by what it says.
    while read -r expected words; do
        echo "== find_package with ${words:-no choice}: the $expected library"
        # shellcheck disable=SC2086 # the words are cache entries
        cmakeConsumer "$prefix" "$consumer" $words
        if [ "$expected" = static ]; then checkLinkedStatic "$consumerDir/consumer"; else checkLinkedShared "$consumerDir/consumer" "$prefix"; fi
        "$consumerDir/consumer"
        rm -rf "$consumerDir"
    done <<'CASES'
static
shared -DBUILD_SHARED_LIBS=ON
static -DBUILD_SHARED_LIBS=ON -DGLEXTENSION_SHARED_LIBS=OFF
shared -DGLEXTENSION_SHARED_LIBS=ON
shared -DGLEXTENSION_COMPONENTS=shared
static -DBUILD_SHARED_LIBS=ON -DGLEXTENSION_COMPONENTS=static
CASES
    # A choice that cannot be met stops the configure with a message.
    while IFS='|' read -r message choicePrefix components; do
        ! cmake -S "$consumer" -B "$work/refused" -DCMAKE_PREFIX_PATH="$choicePrefix" \
            -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON -DGLEXTENSION_COMPONENTS="$components" >"$work/refused.log" 2>&1 ||
            fail "find_package took the components $components of $choicePrefix"
        grep -qF "$message" "$work/refused.log" || { cat "$work/refused.log"; fail "no message '$message' for $components"; }
        rm -rf "$work/refused"
    done <<CASES
ask for the static or the shared library, not both|$prefix|static;shared
has the components static and shared, not dll|$prefix|dll
no static library in|$sharedPrefix|static
CASES
    ;;
subdirectory | fetchContent | fetchContentGit)
    subproject "$mode"
    ;;
libraryAlone)
    # The README's two lines, on a machine with no GoogleTest and no freeglut: the
    # library alone is built and installed, and neither is looked for.
    quiet cmake -S "$src" -B "$work/build" -DBUILD_TESTING=OFF -DGLEXTENSION_BUILD_VIEWER=OFF -DGLEXTENSION_BUILD_GLEXTINFO=OFF \
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_GLUT=ON -DCMAKE_INSTALL_PREFIX="$work/prefix"
    quiet cmake --build "$work/build" -j"$buildJobs"
    quiet cmake --install "$work/build"
    checkInstalledTree "$work/prefix"
    [ ! -e "$work/prefix/bin" ] || fail "the library alone installs bin/: $(ls "$work/prefix/bin")"
    [ -z "$(ctest --test-dir "$work/build" -N | sed -n 's/^ *Test *#[0-9]*: *//p')" ] || fail "the library alone has tests"
    buildAndRunConsumer "$work/prefix" cmake static
    ;;
names)
    installMoved "$build" "$work/prefix"
    # A major version other than 1 is refused, as is a later minor one; a range
    # answers by its bounds. The lower-case name takes components as the other does.
    cases=$(paste -sd';' <<'CASES'
glExtension|1|found
glExtension|1.0|found
glExtension|1.1|found
glExtension|1.2.3 EXACT|found
glExtension|1.1.0 EXACT|not found
glExtension|0.9|not found
glExtension|2|not found
glExtension|2.0|not found
glExtension|1.99|not found
glExtension|1.0...<2|found
glExtension|0.5...<1|not found
glExtension|2...<3|not found
glextension||found
glextension|1|found
glextension|0.9|not found
glextension|2|not found
glextension|1 COMPONENTS static|found
glextension|1 COMPONENTS shared|not found
glextension|1 COMPONENTS dll|not found
CASES
)
    # A regular expression with a group: no parameter expansion says it.
    # shellcheck disable=SC2001
    quiet cmake -S "$src/tests/install/versionPolicy" -B "$work/versions" -DCMAKE_PREFIX_PATH="$work/prefix" \
        -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON -DGLEXTENSION_VERSION_CASES="$(sed 's/|[^|;]*\(;\|$\)/\1/g' <<<"$cases")"
    while IFS='|' read -r name words expected; do
        [ -n "$name" ] || continue
        answer=$(sed -n "s/^-- case $name $words: //p" "$work/step.log" | sed 's/^found .*/found/')
        [ "$answer" = "$expected" ] || fail "find_package($name $words) is '$answer', not '$expected'"
    done <<<"$(tr ';' '\n' <<<"$cases")"
    grep -q "^-- case glExtension 1: found $PROJECT_VERSION\$" "$work/step.log" || fail "find_package(glExtension 1) gives no version $PROJECT_VERSION"
    echo "find_package answered all $(grep -c '^-- case ' "$work/step.log") cases"
    # A consumer built and run through the lower-case name.
    buildAndRunConsumer "$work/prefix" cmake static -DGLEXTENSION_PACKAGE_NAME=glextension
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
