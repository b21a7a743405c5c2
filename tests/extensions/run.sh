#!/usr/bin/env bash
# Builds the registry with extra rows and runs the probe program on it.
#   run.sh default|listed|all|suite|errors|generator SOURCE_DIR WORK_DIR
#   default    the registry as a subproject, option unset: every row of the XML, on
#              Mesa's compatibility and core contexts
#   listed     the registry as a static subproject whose parent names the rows, on
#              Mesa's compatibility and core contexts, and with an empty list (the
#              built-in rows and their own commands)
#   all        every version and extension of the XML: configured, built, held
#              against the XML, installed, then used through find_package, through
#              pkg-config and by glextinfo
#   suite      the registry's own tests (fake binding, real contexts of every kind,
#              the Khronos check, fuzz replay) and glextinfo's, on a build with the
#              newest versions of both APIs and two extensions of both: their table
#              walks meet version rows, ES rows and shared names
#   errors     each configure error, with its message; a shared library refuses
#              any set but all
#   generator  the generator by itself: the built-in rows as the preprocessor reads them
# WERROR=ON makes the builds treat warnings as errors; SANITIZE_FLAGS, the flags of
# the project's GLEXTENSION_SANITIZE, builds them sanitized.
set -euo pipefail
case=$1
source=$2
work=$3
probe=$source/tests/extensions/probe
# CMAKE_BUILD_PARALLEL_LEVEL when it is set, else one job per processor.
jobs=(-j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}")
werror=-DGLEXTENSION_WERROR=${WERROR:-OFF}
# The project's own builds take its option (which also keeps the driver loaded to
# the end in its programs, so that leaks are told apart); the probe takes the flags.
sanitize=()
sanitizeFlags=()
flags=${SANITIZE_FLAGS:-}
if [ -n "$flags" ]; then
    sanitize=(-DGLEXTENSION_SANITIZE=ON)
    sanitizeFlags=(-DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags")
fi
# The rows the listed build asks for; GL_NV_command_list is one Mesa does not list.
listed="GL_KHR_debug;GL_ARB_buffer_storage;GL_ARB_texture_storage;GL_ARB_gl_spirv;GL_NV_command_list"
required=(GL_KHR_debug GL_ARB_buffer_storage GL_ARB_texture_storage)
# The suite's rows: every version of both APIs, and two extensions that ES has (one
# of them desktop GL's too).
versions="GL_VERSION_4_6;GL_ES_VERSION_3_2;GL_OES_vertex_array_object;GL_KHR_debug"

. "$source/tests/install/consumerSteps.sh"

# Runs a probe and shows what it printed; fails when it does.
run() {
    echo "+ $*"
    "$@" || fail "$* exited with $?"
}

# Compiles C and C++ sources that include the registry's C header from build $1's
# tree: alone, and before the system's ES headers (ES 2 and 3's, and ES 1's); with $2
# "esFirst", also after them, from a copy that is not a system header, so that a
# declaration of the generated header that one of them made already is an error in
# C99: its guards must have kept it out.
checkHeaders() {
    local build=$1 esFirst=${2:-}
    local dir=$work/headers
    mkdir -p "$dir/es"
    local includes=(-I"$build/include/glExtension" -I"$source/include/glExtension")
    local strict=(-Wall -Wextra -pedantic-errors -Werror -fsyntax-only "${includes[@]}")
    local main="int main(void) { return glExtensionCount() > 0; }"
    printf '#include "glExtensionC.h"\n%s\n' "$main" >"$dir/alone.c"
    quiet "${CC:-cc}" -std=c99 "${strict[@]}" "$dir/alone.c"
    quiet "${CXX:-c++}" -x c++ -std=c++17 "${strict[@]}" "$dir/alone.c"
    # Off Windows the WGL types take no Win32 name: a program's own HDC stands.
    printf 'typedef void *HDC;\ntypedef long HGLRC;\n#include "glExtensionC.h"\n%s\n' "$main" >"$dir/ownHdc.c"
    quiet "${CC:-cc}" -std=c99 "${strict[@]}" "$dir/ownHdc.c"
    quiet "${CXX:-c++}" -x c++ -std=c++17 "${strict[@]}" "$dir/ownHdc.c"
    cp -r /usr/include/GLES /usr/include/GLES2 /usr/include/GLES3 /usr/include/KHR "$dir/es/"
    local es i=0
    for es in "#include <GLES3/gl32.h>
#include <GLES2/gl2ext.h>" "#include <GLES/gl.h>
#include <GLES/glext.h>"; do
        i=$((i + 1))
        printf '#include "glExtensionC.h"\n%s\n%s\n' "$es" "$main" >"$dir/esAfter$i.c"
        quiet "${CC:-cc}" -std=c11 "${strict[@]}" "$dir/esAfter$i.c"
        quiet "${CXX:-c++}" -x c++ -std=c++17 "${strict[@]}" "$dir/esAfter$i.c"
        if [ "$esFirst" = esFirst ]; then
            printf '%s\n#include "glExtensionC.h"\n%s\n' "$es" "$main" >"$dir/esBefore$i.c"
            quiet "${CC:-cc}" -std=c99 "${strict[@]}" -I"$dir/es" "$dir/esBefore$i.c"
            quiet "${CXX:-c++}" -x c++ -std=c++17 "${strict[@]}" -I"$dir/es" "$dir/esBefore$i.c"
        fi
    done
    echo "headers: the generated header compiles in C99 and C++, alone and before the ES headers${esFirst:+ and after them}"
}

# The extra rows and entry points, and the built-in rows' own commands, that the
# generated header $1 says it has: "rows entries own".
generatedCounts() {
    sed -n 's|^// \([0-9]*\) extra rows, \([0-9]*\) entry points; \([0-9]*\) own commands.*|\1 \2 \3|p' "$1"
}

# Configures the probe with the registry as its subproject and builds it; rows
# "unset" leaves the option alone.
buildSubproject() {
    local dir=$1 rows=$2 calls=$3 shared=$4
    local rowOption=(-DPROBE_EXTENSIONS="$rows")
    [ "$rows" != unset ] || rowOption=()
    quiet cmake -S "$probe" -B "$dir" -DGLEXTENSION_SOURCE_DIR="$source" "${rowOption[@]}" \
        -DPROBE_CALLS="$calls" -DBUILD_SHARED_LIBS="$shared" "$werror" "${sanitizeFlags[@]}"
    grep 'glExtension:' "$work/step.log" || true
    cmake --build "$dir" "${jobs[@]}" --target probe
}

rm -rf "$work"
mkdir -p "$work"
case "$case" in
default)
    # Every version and extension row of the XML: as many as the generator of all
    # writes on its own, after the fourteen built-in rows (236 entries written in
    # the table, and their own commands).
    buildSubproject "$work/build" unset ON OFF
    header=$work/build/glextension/include/glExtension/glExtensionExtraRows.h
    python3 -B "$source/src/glextension/generateRows.py" --xml /usr/share/khronos-api/gl.xml \
        --table "$source/include/glExtension/glExtensionTable.h" --preprocessor "${CXX:-c++};-E" \
        --extensions all --output "$work/all.h" >/dev/null
    cmp "$header" "$work/all.h" || fail "the default rows are not those of all"
    read -r rows entries own <<<"$(generatedCounts "$header")"
    [ "${rows:-0}" -gt 300 ] || fail "$header has ${rows:-no} extra rows"
    run "$work/build/probe" table $((14 + rows)) $((236 + own + entries))
    run "$work/build/probe" compat "${required[@]}"
    run "$work/build/probe" core "${required[@]}"
    ;;
listed)
    buildSubproject "$work/build" "$listed" ON OFF
    # The five rows after the fourteen, with as many entry points as the generator wrote.
    header=$work/build/glextension/include/glExtension/glExtensionExtraRows.h
    read -r rows entries own <<<"$(generatedCounts "$header")"
    [ "$rows" = 5 ] || fail "$header does not say it has 5 extra rows"
    run "$work/build/probe" table 19 $((236 + own + entries))
    run "$work/build/probe" compat "${required[@]}"
    run "$work/build/probe" core "${required[@]}"
    # None: the built-in rows, their own commands of the XML with them.
    buildSubproject "$work/none" "" OFF OFF
    read -r rows entries none <<<"$(generatedCounts "$work/none/glextension/include/glExtension/glExtensionExtraRows.h")"
    [ "$rows $entries $none" = "0 0 $own" ] || fail "an empty list gave $rows rows, $entries entries, $none own commands"
    run "$work/none/probe" table 14 $((236 + own))
    ;;
all)
    # With the tests (for the Khronos check) and so the viewer, whose tests need it;
    # only the targets below are built.
    quiet cmake -S "$source" -B "$work/build" -DGLEXTENSION_EXTENSIONS=all -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "$werror" "${sanitize[@]}"
    grep 'glExtension:' "$work/step.log"
    cmake --build "$work/build" "${jobs[@]}" --target glextension glextinfo registryKhronosTableTest
    # The rows against the XML, and against the set worked out from it apart.
    run "$work/build/tests/registry/registryKhronosTableTest"
    checkHeaders "$work/build"
    installMoved "$work/build" "$work/prefix"
    header=$(find "$work/prefix" -name glExtensionExtraRows.h)
    [ -n "$header" ] || fail "the generated glExtensionExtraRows.h is not installed"
    cmp "$header" "$work/build/include/glExtension/glExtensionExtraRows.h" ||
        fail "the installed rows differ from the built ones"

    cmakeConsumer "$work/prefix" "$probe"
    run "$consumerDir/probe" compat "${required[@]}"
    run "$consumerDir/probe" core "${required[@]}"

    pkgConfigConsumer "$work/prefix" static "$probe/probe.cpp" "$work/pkgConfig/probe" -DPROBE_CALLS \
        -I"$source/tests/install/consumer" -I"$source/tests/support/tableOracle"
    run "$work/pkgConfig/probe" compat "${required[@]}"

    # glextinfo walks the same table: its rows include the extra ones, found whole.
    "$work/prefix/bin/glextinfo" --egl --core >"$work/glextinfo.txt" || fail "glextinfo --egl --core"
    for name in "${required[@]}"; do
        grep -E "^ +$name +listed +([0-9]+)/\1\$" "$work/glextinfo.txt" || {
            cat "$work/glextinfo.txt"
            fail "glextinfo does not show $name listed with all its entry points"
        }
    done
    ;;
suite)
    quiet cmake -S "$source" -B "$work/build" -DGLEXTENSION_EXTENSIONS="$versions" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror"
    grep 'glExtension:' "$work/step.log"
    cmake --build "$work/build" "${jobs[@]}" --target registryFakeTest registryRealContextTest \
        registryRealContextTest_eglEs20 registryRealContextTest_eglEs30 registryKhronosTableTest registryFuzzReplay \
        glextinfoTest
    # glextinfo too: its version rows against the driver's version.
    quiet ctest --test-dir "$work/build" "${jobs[@]}" --output-on-failure \
        -R '^(registryFakeTest|registryRealContextTest(_eglEs[0-9]+)?|registryKhronosTableTest|fuzz|glextinfo)\.' \
        -E '^fuzz\.registryReplayVersionRows$' # its hand-written rows stand in for these real ones
    tail -n 5 "$work/step.log"
    checkHeaders "$work/build" esFirst
    ;;
errors)
    # Each case: the options, then the lines its configure must print, '|' between.
    xmlFixture=$source/tests/extensions/fixture/gl.xml
    cases=(
        "-DGLEXTENSION_EXTENSIONS=GL_KHR_debugg|unknown extension GL_KHR_debugg; nearest names in the XML: GL_KHR_debug"
        "-DGLEXTENSION_EXTENSIONS=GL_arb_BUFFER_storage|unknown extension GL_arb_BUFFER_storage; nearest names in the XML: GL_ARB_buffer_storage"
        "-DGLEXTENSION_EXTENSIONS=GL_KHR_debug -DGLEXTENSION_GL_XML=$work/none/gl.xml|GLEXTENSION_GL_XML: no file $work/none/gl.xml"
        "-DGLEXTENSION_EXTENSIONS=GL_ARB_buffer_storage;GL_EXT_fixture_only -DGLEXTENSION_GL_XML=$xmlFixture|GL_EXT_fixture_only is refused: the XML declares no command glFixtureOnlyEXT"
        "-DGLEXTENSION_EXTENSIONS=GL_OES_fixture_sc -DGLEXTENSION_GL_XML=$xmlFixture|GL_OES_fixture_sc is for none of GL, OpenGL ES 1 and OpenGL ES 2"
        "-DGLEXTENSION_EXTENSIONS=GL_bad)x -DGLEXTENSION_GL_XML=$xmlFixture|the XML's name 'GL_bad)x' is not a C identifier"
        "-DGLEXTENSION_EXTENSIONS=all -DGLEXTENSION_GL_XML=$xmlFixture|the XML's name 'GL_bad)x' is not a C identifier"
        "-DGLEXTENSION_EXTENSIONS=GL_EXT_fixture_bad -DGLEXTENSION_GL_XML=$xmlFixture|the XML's declaration of glFixtureBadEXT is not plain C"
        "-DGLEXTENSION_EXTENSIONS=GL_VERSION_4_7|unknown version GL_VERSION_4_7; nearest names in the XML: GL_VERSION_4_6"
        "-DGLEXTENSION_EXTENSIONS=GL_SC_VERSION_2_0|GL_SC_VERSION_2_0 is a version of glsc2, which the registry does not load"
        "-DGLEXTENSION_EXTENSIONS=all;GL_KHR_debug|'all' stands alone"
        # One soname, one ABI: a shared library has every row.
        "-DBUILD_SHARED_LIBS=ON -DGLEXTENSION_EXTENSIONS=GL_KHR_debug|GLEXTENSION_EXTENSIONS is \"GL_KHR_debug\", but the library is shared"
        "-DBUILD_SHARED_LIBS=ON -DGLEXTENSION_EXTENSIONS=|a shared library always has every row"
    )
    i=0
    for entry in "${cases[@]}"; do
        i=$((i + 1))
        IFS='|' read -r options expected <<<"$entry"
        # shellcheck disable=SC2086 # the options are words
        if cmake -S "$source" -B "$work/$i" -DBUILD_TESTING=OFF -DGLEXTENSION_BUILD_VIEWER=OFF $options \
            >"$work/$i.log" 2>&1; then
            cat "$work/$i.log"
            fail "configure with $options succeeded"
        fi
        grep -qF -- "$expected" "$work/$i.log" || {
            cat "$work/$i.log"
            fail "configure with $options did not say: $expected"
        }
        echo "ok: $options -> $expected"
    done
    ;;
generator)
    # The built-in rows come through the preprocessor: spaces inside a row, where a
    # reading of the text would have lost it, change nothing in what is generated.
    table=$source/include/glExtension/glExtensionTable.h
    mkdir -p "$work/plain" "$work/spaced"
    sed -e 's/ENTRY(GL_ARB_sync, glFenceSync, PFNGLFENCESYNCPROC, any)/ENTRY( GL_ARB_sync,glFenceSync ,  PFNGLFENCESYNCPROC, any )/' \
        -e 's/ENTRY(GL_ARB_vertex_array_object, glGenVertexArrays, /ENTRY(GL_ARB_vertex_array_object,  glGenVertexArrays,/' \
        "$table" >"$work/spaced/glExtensionTable.h"
    [ "$(diff "$table" "$work/spaced/glExtensionTable.h" | grep -c '^>')" = 2 ] || fail "the spaced table differs in other than two rows"
    # generate TABLE NAMES OUTPUT [--xml FILE]
    generate() {
        python3 -B "$source/src/glextension/generateRows.py" --xml /usr/share/khronos-api/gl.xml --table "$1" \
            --preprocessor "${CXX:-c++};-E" --extensions "$2" --output "$3" "${@:4}"
    }
    for names in "GL_VERSION_3_2;GL_ARB_sync;GL_ES_VERSION_3_0" all; do
        quiet generate "$table" "$names" "$work/plain/rows.h"
        quiet generate "$work/spaced/glExtensionTable.h" "$names" "$work/spaced/rows.h"
        cmp "$work/plain/rows.h" "$work/spaced/rows.h" || fail "spaces inside a built-in row changed the rows of $names"
        # glFenceSync (GL 3.2) and glGenVertexArrays (GL and ES 3.0) are the built-in
        # rows' pointers, never extra ones.
        for name in glFenceSync glGenVertexArrays; do
            sed -n '/GLEXTENSION_EXTRA_POINTERS/,$p' "$work/plain/rows.h" | grep -q "$name" &&
                fail "$name of a built-in row has a pointer of its own among the extra rows of $names"
            grep -q "ENTRY(GL_VERSION_3_[02], $name," "$work/plain/rows.h" ||
                fail "no version row of $names carries $name"
        done
        echo "ok: $names generated alike from the spaced table"
    done
    # Types no system header has come from the XML, each after the one it requires,
    # under the guard of the block that an ES header would declare them in; the
    # header compiles in C99 and C++ with the pointers declared.
    quiet generate "$table" GL_EXT_fixture_types "$work/plain/glExtensionExtraRows.h" \
        --xml "$source/tests/extensions/fixture/types.xml"
    header=$work/plain/glExtensionExtraRows.h
    expected="#if !defined(GL_EXT_fixture_types)
typedef struct __GLfixture *GLfixtureBaseEXT;
typedef GLfixtureBaseEXT GLfixtureHandleEXT;
typedef void (APIENTRY *GLFIXTUREPROCEXT)(GLenum kind, const void *userParam);
#endif"
    grep -qzF "$expected" "$header" || { cat "$header"; fail "the fixture's types are not declared in order, guarded"; }
    grep -qF 'typedef GLfixtureHandleEXT (APIENTRYP PFNGLFIXTURECREATEEXTPROC) (GLFIXTUREPROCEXT callback, const void *userParam);' "$header" ||
        fail "no pointer type for glFixtureCreateEXT"
    grep -qF 'ENTRY(GL_EXT_fixture_types, glFixtureDeleteEXT, PFNGLFIXTUREDELETEEXTPROC, gles2)' "$header" ||
        fail "no gles2 entry for glFixtureDeleteEXT"
    printf '%s\n' '#include <GL/gl.h>' '#include <GL/glext.h>' '#include "glExtensionExtraRows.h"' \
        '#define DECLARE(row, name, type, apis) extern type p##name;' 'GLEXTENSION_EXTRA_POINTERS(DECLARE)' \
        'int main(void) { return pglFixtureCreateEXT != 0 && pglFixtureDeleteEXT != 0; }' >"$work/plain/types.c"
    quiet "${CC:-cc}" -std=c99 -Wall -Wextra -pedantic-errors -Werror -fsyntax-only -I"$work/plain" "$work/plain/types.c"
    quiet "${CXX:-c++}" -x c++ -std=c++17 -Wall -Wextra -pedantic-errors -Werror -fsyntax-only -I"$work/plain" \
        "$work/plain/types.c"
    echo "ok: types the headers lack declared from the XML"
    # GL 1.0 and 1.1 are the GL library's own exports: no row, and a note saying so.
    quiet generate "$table" "GL_VERSION_1_1" "$work/plain/rows.h"
    grep -q "GL_VERSION_1_1 has no row: its functions are the GL library's own exports" "$work/step.log" ||
        fail "no note for GL_VERSION_1_1"
    grep -q '^// 0 extra rows' "$work/plain/rows.h" || fail "GL_VERSION_1_1 gave rows"
    ;;
*)
    fail "unknown case $case"
    ;;
esac
echo "$case: passed"
