#!/usr/bin/env bash
# Builds the registry with extra rows and runs the probe program on it.
#   run.sh default|listed|all|suite|errors SOURCE_DIR WORK_DIR
#   default  the registry as a subproject, option unset: the built-in table exactly
#   listed   the registry as a subproject (a shared library) whose parent names the
#            rows, on Mesa's compatibility and core contexts
#   all      every extension the headers allow: configured, built, installed, then
#            used through find_package, through pkg-config and by glextinfo
#   suite    the registry's own tests (fake binding, real contexts, the Khronos check,
#            fuzz replay) on a build with the listed rows: their table walks meet
#            extra rows and shared names
#   errors   each configure error, with its message
# WERROR=ON makes the builds treat warnings as errors; SANITIZE_FLAGS, the flags of
# the project's CUBEVIEW_SANITIZE, builds them sanitized.
set -euo pipefail
case=$1
source=$2
work=$3
probe=$source/tests/extensions/probe
# CMAKE_BUILD_PARALLEL_LEVEL when it is set, else one job per processor.
jobs=(-j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}")
werror=-DCUBEVIEW_WERROR=${WERROR:-OFF}
# The project's own builds take its option (which also keeps the driver loaded to
# the end in its programs, so that leaks are told apart); the probe takes the flags.
sanitize=()
sanitizeFlags=()
flags=${SANITIZE_FLAGS:-}
if [ -n "$flags" ]; then
    sanitize=(-DCUBEVIEW_SANITIZE=ON)
    sanitizeFlags=(-DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags")
fi
# The rows the listed build asks for; GL_NV_command_list is one Mesa does not list.
listed="GL_KHR_debug;GL_ARB_buffer_storage;GL_ARB_texture_storage;GL_ARB_gl_spirv;GL_NV_command_list"
required=(GL_KHR_debug GL_ARB_buffer_storage GL_ARB_texture_storage)

. "$source/tests/install/consumerSteps.sh"

# Runs a probe and shows what it printed; fails when it does.
run() {
    echo "+ $*"
    "$@" || fail "$* exited with $?"
}

# Configures the probe with the registry as its subproject and builds it.
buildSubproject() {
    local dir=$1 rows=$2 calls=$3 shared=$4
    quiet cmake -S "$probe" -B "$dir" -DGLEXTENSION_SOURCE_DIR="$source" -DPROBE_EXTENSIONS="$rows" \
        -DPROBE_CALLS="$calls" -DBUILD_SHARED_LIBS="$shared" "$werror" "${sanitizeFlags[@]}"
    grep 'glExtension:' "$work/step.log" || true
    cmake --build "$dir" "${jobs[@]}" --target probe
}

rm -rf "$work"
mkdir -p "$work"
case "$case" in
default)
    buildSubproject "$work/build" "" OFF OFF
    run "$work/build/probe" table 14 236
    grep -q 'GLEXTENSION_EXTENSIONS is empty' "$work/build/glextension/src/glextension/generated/glExtensionExtraRows.h" ||
        fail "the default build generated rows"
    ;;
listed)
    # As a shared library: the extra pointers are exported like the built-in ones.
    buildSubproject "$work/build" "$listed" ON ON
    ldd "$work/build/probe" | grep -q libglextension.so || fail "the probe does not use the shared library"
    # The five rows after the fourteen, with as many entry points as the generator wrote.
    header=$work/build/glextension/src/glextension/generated/glExtensionExtraRows.h
    extra=$(sed -n 's|^// 5 extra rows, \([0-9]*\) entry points.*|\1|p' "$header")
    [ -n "$extra" ] || fail "$header does not say it has 5 extra rows"
    run "$work/build/probe" table 19 $((236 + extra))
    run "$work/build/probe" compat "${required[@]}"
    run "$work/build/probe" core "${required[@]}"
    ;;
all)
    quiet cmake -S "$source" -B "$work/build" -DGLEXTENSION_EXTENSIONS=all -DBUILD_TESTING=OFF \
        -DCUBEVIEW_BUILD_VIEWER=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" "${sanitize[@]}"
    grep 'glExtension:' "$work/step.log"
    cmake --build "$work/build" "${jobs[@]}" --target glextension glextinfo
    installMoved "$work/build" "$work/prefix"
    header=$(find "$work/prefix" -name glExtensionExtraRows.h)
    [ -n "$header" ] || fail "the generated glExtensionExtraRows.h is not installed"
    cmp "$header" "$work/build/src/glextension/generated/glExtensionExtraRows.h" ||
        fail "the installed rows differ from the built ones"

    cmakeConsumer "$work/prefix" "$probe"
    run "$consumerDir/probe" compat "${required[@]}"
    run "$consumerDir/probe" core "${required[@]}"

    pkgConfigConsumer "$work/prefix" static "$probe/probe.cpp" "$work/pkgConfig/probe" -DPROBE_CALLS \
        -I"$source/tests/install/consumer"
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
    quiet cmake -S "$source" -B "$work/build" -DGLEXTENSION_EXTENSIONS="$listed" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "$werror"
    cmake --build "$work/build" "${jobs[@]}" --target registryFakeTest registryRealContextTest \
        registryKhronosTableTest registryFuzzReplay
    quiet ctest --test-dir "$work/build" "${jobs[@]}" --output-on-failure \
        -R '^(registryFakeTest|registryRealContextTest|registryKhronosTableTest|fuzz)\.'
    tail -n 5 "$work/step.log"
    ;;
errors)
    # Each case: the options, then the lines its configure must print, '|' between.
    xmlFixture=$source/tests/extensions/fixture/gl.xml
    cases=(
        "-DGLEXTENSION_EXTENSIONS=GL_KHR_debugg|unknown extension GL_KHR_debugg; nearest names in the XML: GL_KHR_debug"
        "-DGLEXTENSION_EXTENSIONS=GL_arb_BUFFER_storage|unknown extension GL_arb_BUFFER_storage; nearest names in the XML: GL_ARB_buffer_storage"
        "-DGLEXTENSION_EXTENSIONS=GL_KHR_debug -DGLEXTENSION_GL_XML=$work/none/gl.xml|GLEXTENSION_GL_XML: no file $work/none/gl.xml"
        "-DGLEXTENSION_EXTENSIONS=GL_ARB_buffer_storage;GL_EXT_fixture_only -DGLEXTENSION_GL_XML=$xmlFixture|GL_EXT_fixture_only is refused: the system's GL/glext.h does not declare glFixtureOnlyEXT, glFixtureOnlyOtherEXT"
        "-DGLEXTENSION_EXTENSIONS=GL_OES_fixture_es -DGLEXTENSION_GL_XML=$xmlFixture|GL_OES_fixture_es is not a desktop GL extension"
        "-DGLEXTENSION_EXTENSIONS=all;GL_KHR_debug|'all' stands alone"
    )
    i=0
    for entry in "${cases[@]}"; do
        i=$((i + 1))
        IFS='|' read -r options expected <<<"$entry"
        # shellcheck disable=SC2086 # the options are words
        if cmake -S "$source" -B "$work/$i" -DBUILD_TESTING=OFF -DCUBEVIEW_BUILD_VIEWER=OFF $options \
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
*)
    fail "unknown case $case"
    ;;
esac
echo "$case: passed"
