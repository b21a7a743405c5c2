#!/usr/bin/env bash
# The Debian packages, as `cpack -G DEB` makes them from a shared build.
#   run.sh build|lintian|installed SOURCE_DIR WORK_DIR
#   build      configure (no build type: Release by default; the prefix /usr),
#              build, cpack; the three packages' names, fields, dependencies and
#              contents
#   lintian    lintian on the three: no errors; the warnings are printed
#   installed  as root: dpkg -i, the files where Debian keeps them, a consumer
#              with no prefix path through find_package and through pkg-config,
#              glextinfo from PATH with its manual page and completion, then
#              dpkg --purge and nothing left behind. Skipped (status 77) when not
#              root or when the packages are installed already.
# PROJECT_VERSION is the project's version, which the packages must carry.
set -euo pipefail
mode=$1
src=$(cd "$2" && pwd)
work=$3
version=$PROJECT_VERSION
packages=(libglextension1 libglextension-dev glextinfo)
buildJobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# The three .deb files, once cpack has made them.
findDebs() {
    debs=()
    local package deb
    for package in "${packages[@]}"; do
        deb=$(find "$work/build" -maxdepth 1 -name "${package}_${version}_*.deb")
        [ -n "$deb" ] || fail "no ${package}_${version}_*.deb in $work/build"
        debs+=("$deb")
    done
}
unset DISPLAY WAYLAND_DISPLAY

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
skip() {
    echo "SKIPPED: $*"
    exit 77
}

quiet() {
    local log="$work/step.log"
    "$@" >"$log" 2>&1 || {
        cat "$log" >&2
        fail "$*"
    }
}

for tool in dpkg-deb dpkg-shlibdeps lintian file readelf; do
    command -v "$tool" >/dev/null || fail "$tool is missing: the package tests need dpkg-dev, lintian and file (scripts/test installs them)"
done

field() { dpkg-deb -f "$1" "$2"; }
# Whether package file $1 depends on $2, with the version constraint $3 if given.
dependsOn() {
    dpkg-deb -f "$1" Depends | tr ',' '\n' | sed 's/^ *//' |
        awk -v name="$2" -v constraint="${3:-}" '$1 == name && (constraint == "" || substr($0, length(name) + 2) == constraint) { found = 1 }
            END { exit !found }'
}
# The files and links of a package, directories left out.
contents() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./|/|' | sort; }
debOf() {
    local deb
    for deb in "${debs[@]}"; do
        [ "$(field "$deb" Package)" != "$1" ] || { echo "$deb"; return; }
    done
    fail "no package $1"
}

# Each package's documents: the licence as a Debian copyright file, and the Debian
# changelog compressed with -9n (no name or time stamp in the gzip header, best
# compression), its latest entry this version.
checkDocuments() {
    local deb=$1 package=$2 dir="$work/unpacked/$2"
    rm -rf "$dir"
    mkdir -p "$dir"
    dpkg-deb -x "$deb" "$dir"
    local doc="$dir/usr/share/doc/$package"
    [ "$(head -n1 "$doc/copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
        fail "$package: copyright is not in Debian's machine-readable format"
    grep -qx 'License: Expat' "$doc/copyright" || fail "$package: copyright names no Expat licence"
    grep -qx ' Permission is hereby granted, free of charge, to any person obtaining a copy' "$doc/copyright" ||
        fail "$package: copyright does not hold the licence's text"
    grep -qx 'Copyright: 2026 the cubeview developers' "$doc/copyright" || fail "$package: copyright names no holder"
    # Bytes 3 to 8 of a gzip header: flags (no name), time stamp (zero), extra flags (2: best).
    [ "$(od -An -tx1 -j3 -N6 "$doc/changelog.gz" | tr -d ' \n')" = 000000000002 ] ||
        fail "$package: changelog.gz is not compressed with gzip -9n"
    zcat "$doc/changelog.gz" | head -n1 | grep -q "^glextension ($version) " ||
        fail "$package: the changelog's latest entry is not $version"
}

case "$mode" in
build)
    rm -rf "$work"
    mkdir -p "$work"
    # As the README has it: /usr puts the library in Debian's multiarch folder.
    quiet cmake -S "$src" -B "$work/build" -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX=/usr -DCUBEVIEW_WERROR=ON \
        -DCUBEVIEW_BUILD_VIEWER=OFF
    grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$work/build/CMakeCache.txt" || fail "a configure with no build type is not Release"
    quiet cmake --build "$work/build" -j"$buildJobs"
    (cd "$work/build" && quiet cpack -G DEB)
    findDebs
    runtime=$(debOf libglextension1)
    development=$(debOf libglextension-dev)
    command=$(debOf glextinfo)
    for deb in "${debs[@]}"; do
        [ "$(field "$deb" Version)" = "$version" ] || fail "$(basename "$deb") is not version $version"
        echo "$(field "$deb" Package): Depends: $(field "$deb" Depends)"
    done

    # The runtime package: the library alone, its dependencies from shlibdeps, and
    # a shlibs file naming it for the soname.
    libdir=$(contents "$runtime" | sed -n 's|^\(.*\)/libglextension\.so\.1$|\1|p')
    [ "$libdir" = "/usr/lib/$(gcc -print-multiarch)" ] || fail "libglextension1 holds no libglextension.so.1 in the multiarch folder"
    expected=$(printf '%s\n' "$libdir/libglextension.so.1" "$libdir/libglextension.so.$version" \
        /usr/share/doc/libglextension1/changelog.gz /usr/share/doc/libglextension1/copyright | sort)
    [ "$(contents "$runtime")" = "$expected" ] ||
        fail "libglextension1 holds more or less than the library and its documents: $(contents "$runtime" | tr '\n' ' ')"
    for dependency in libc6 libstdc++6 libegl1 libglx0; do
        dependsOn "$runtime" "$dependency" || fail "libglextension1 does not depend on $dependency"
    done
    [ "$(dpkg-deb --ctrl-tarfile "$runtime" | tar -xO ./shlibs)" = "libglextension 1 libglextension1 (>= $version)" ] ||
        fail "libglextension1's shlibs file does not name it for libglextension.so.1"
    grep -qx 'activate-noawait ldconfig' <<<"$(dpkg-deb --ctrl-tarfile "$runtime" | tar -xO ./triggers)" ||
        fail "libglextension1 does not trigger ldconfig"

    # The development package: headers in their folder, the .so link, the CMake
    # package, the pkg-config module; on the runtime package at this very version.
    dependsOn "$development" libglextension1 "(= $version)" ||
        fail "libglextension-dev does not depend on libglextension1 (= $version)"
    files=$(contents "$development")
    for file in /usr/include/glExtension/glExtension.h /usr/include/glExtension/glExtensionC.h \
        /usr/include/glExtension/glExtensionVersion.h "$libdir/libglextension.so" \
        "$libdir/cmake/glExtension/glExtensionConfig.cmake" "$libdir/cmake/glExtension/glExtension-shared-targets.cmake" \
        "$libdir/pkgconfig/glextension.pc"; do
        grep -qxF "$file" <<<"$files" || fail "libglextension-dev lacks $file"
    done
    ! grep -Eq '\.so\.|/bin/' <<<"$files" || fail "libglextension-dev holds the runtime's files"
    ! grep -Eq '^/usr/include/[^/]+$' <<<"$files" || fail "libglextension-dev installs headers loose in /usr/include"

    # glextinfo: the command without a run path, its manual page and completion.
    dependsOn "$command" libglextension1 "(= $version)" ||
        fail "glextinfo does not depend on libglextension1 (= $version)"
    files=$(contents "$command")
    for file in /usr/bin/glextinfo /usr/share/man/man1/glextinfo.1.gz /usr/share/bash-completion/completions/glextinfo; do
        grep -qxF "$file" <<<"$files" || fail "glextinfo lacks $file"
    done

    checkDocuments "$runtime" libglextension1
    checkDocuments "$development" libglextension-dev
    checkDocuments "$command" glextinfo
    ! grep -q 'RPATH\|RUNPATH' <<<"$(readelf -d "$work/unpacked/glextinfo/usr/bin/glextinfo")" ||
        fail "the packaged glextinfo has a run path"
    ;;
lintian)
    findDebs
    # --fail-on error: warnings stay possible; every tag is printed for the log.
    status=0
    lintian --fail-on error --info "${debs[@]}" >"$work/lintian.log" 2>&1 || status=$?
    grep -v '^running with root privileges' "$work/lintian.log" || true
    [ "$status" -eq 0 ] || fail "lintian reports errors"
    ! grep -q '^E: ' "$work/lintian.log" || fail "lintian reports errors"
    echo "lintian: $(grep -c '^W: ' "$work/lintian.log" || true) warnings, no errors"
    ;;
installed)
    [ "$(id -u)" -eq 0 ] || skip "installing Debian packages needs root (the suite runs as root on CI)"
    for package in "${packages[@]}"; do
        ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'installed' ||
            skip "$package is installed on this machine already: the test installs and purges its own"
    done
    findDebs
    purge() { dpkg --purge "${packages[@]}" >"$work/purge.log" 2>&1 || cat "$work/purge.log" >&2; }
    trap purge EXIT
    quiet dpkg -i "${debs[@]}"

    # The library where the loader finds it, and glextinfo from PATH with no run path.
    grep -q 'libglextension\.so\.1 ' <<<"$(ldconfig -p)" || fail "the loader's cache does not know libglextension.so.1"
    [ "$(command -v glextinfo)" = /usr/bin/glextinfo ] || fail "glextinfo is not /usr/bin/glextinfo"
    [ "$(glextinfo --version)" = "glextinfo $version" ] || fail "glextinfo --version: $(glextinfo --version)"
    glextinfo --has GL_ARB_vertex_buffer_object || fail "the installed glextinfo does not find buffer objects"
    [ "$(man -w glextinfo)" = /usr/share/man/man1/glextinfo.1.gz ] || fail "man does not find glextinfo's page"
    warnings=$(MANWIDTH=80 man --warnings glextinfo 2>&1 >/dev/null) || fail "man glextinfo failed"
    [ -z "$warnings" ] || fail "man glextinfo warns: $warnings"
    # bash-completion loads the completion on demand, from where the package put it.
    completions=$(bash -c '. /usr/share/bash-completion/bash_completion
        __load_completion glextinfo && COMP_WORDS=(glextinfo --ver) COMP_CWORD=1 && _glextinfo && echo "${COMPREPLY[*]}"')
    [ "$completions" = --version ] || fail "the installed completion gives '$completions' for --ver"

    # A consumer with no prefix path and no PKG_CONFIG_PATH finds the packages.
    unset CMAKE_PREFIX_PATH PKG_CONFIG_PATH LD_LIBRARY_PATH
    quiet cmake -S "$src/tests/install/consumer" -B "$work/consumer" -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON
    grep -q "glExtension from /usr/lib/.*cmake/glExtension" "$work/step.log" || fail "find_package did not take the package's CMake files"
    quiet cmake --build "$work/consumer" -j"$buildJobs"
    quiet cmake -S "$src/tests/install/cConsumer" -B "$work/cConsumer" -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON
    quiet cmake --build "$work/cConsumer"
    # shellcheck disable=SC2046 # the flags are words
    quiet g++ -std=c++17 -Wall -Wextra -pedantic -Werror "$src/tests/install/consumer/main.cpp" -o "$work/pkgConfigConsumer" \
        $(pkg-config --cflags --libs glextension egl)
    for program in "$work/consumer/consumer" "$work/cConsumer/cConsumer" "$work/pkgConfigConsumer"; do
        grep -Eq 'libglextension.so.1 => (/usr)?/lib/' <<<"$(ldd "$program")" || fail "$program does not load the packaged library"
        "$program"
    done
    "$work/consumer/pluginLoader" "$work/consumer/libplugin.so"

    trap - EXIT
    quiet dpkg --purge "${packages[@]}"
    for package in "${packages[@]}"; do
        ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'installed' || fail "$package is still installed"
    done
    for left in /usr/include/glExtension /usr/bin/glextinfo /usr/share/doc/libglextension1 \
        /usr/share/man/man1/glextinfo.1.gz /usr/share/bash-completion/completions/glextinfo; do
        [ ! -e "$left" ] || fail "$left is left behind after the purge"
    done
    [ -z "$(find /usr/lib -name 'libglextension*' -o -name glExtension -type d)" ] || fail "library files are left behind after the purge"
    ! grep -q 'libglextension\.so\.1 ' <<<"$(ldconfig -p)" || fail "the loader's cache still knows libglextension.so.1"
    echo "installed, used and purged: ${packages[*]}"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
