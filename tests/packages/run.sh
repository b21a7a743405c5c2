#!/usr/bin/env bash
# The Debian packages, as `cpack -G DEB` makes them from a shared build.
#   run.sh build|lintian|installed SOURCE_DIR WORK_DIR
#   build      a tarball of the tree with the file modes `git archive` gives
#              (0664, 0775), unpacked and built from (no build type: Release by
#              default; the prefix /usr), cpack; the three packages' names,
#              version, fields, dependencies, control files and contents; a
#              symbols file that lists a symbol the library lacks stops cpack
#   lintian    lintian -I -E --pedantic on the three: no tag at all
#   installed  dpkg --root into a private root (this machine's packages and
#              files are not touched, no root needed, no lock of the system's
#              dpkg waited for): the files where Debian keeps them, consumers
#              through find_package under both names, pkg-config and meson's
#              two methods, from C and C++, glextinfo with its manual page and
#              completion, then dpkg --purge and nothing left behind
# PROJECT_VERSION is the project's version, which the packages carry with the
# Debian revision of cmake/debian/changelog's latest entry.
set -euo pipefail
mode=$1
src=$(cd "$2" && pwd)
work=$3
flags=
packages=(libglextension1 libglextension-dev glextinfo)
unset DISPLAY WAYLAND_DISPLAY

. "$src/tests/install/consumerSteps.sh"

version=$(sed -n '1s/^glextension (\([^)]*\)) .*/\1/p' "$src/cmake/debian/changelog")
[[ $version =~ ^${PROJECT_VERSION//./\\.}-[0-9]+$ ]] ||
    fail "the changelog's latest version is '$version', not $PROJECT_VERSION with a Debian revision"
multiarch=$(gcc -print-multiarch)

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

for tool in dpkg-deb dpkg-shlibdeps dpkg-gensymbols dpkg-buildflags lintian file readelf meson; do
    command -v "$tool" >/dev/null || fail "$tool is missing: the package tests need dpkg-dev, lintian, file and meson (scripts/test installs them)"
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
# The control files of a package, as "mode name" lines.
controlFiles() { dpkg-deb --ctrl-tarfile "$1" | tar -tvf - | awk '$NF != "./" { print $1, $NF }' | sed 's| \./| |'; }
debOf() {
    local deb
    for deb in "${debs[@]}"; do
        [ "$(field "$deb" Package)" != "$1" ] || { echo "$deb"; return; }
    done
    fail "no package $1"
}

# Each package's documents: the licence as a Debian copyright file, and the Debian
# changelog as changelog.Debian.gz, compressed with -9n (no name or time stamp in
# the gzip header, best compression), its latest entry this version.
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
    [ "$(od -An -tx1 -j3 -N6 "$doc/changelog.Debian.gz" | tr -d ' \n')" = 000000000002 ] ||
        fail "$package: changelog.Debian.gz is not compressed with gzip -9n"
    zcat "$doc/changelog.Debian.gz" | head -n1 | grep -q "^glextension ($version) " ||
        fail "$package: the changelog's latest entry is not $version"
}

# The binaries of an unpacked package: no .comment section, relocations read-only
# and bound at start-up (lintian checks the fortified functions).
checkBinaries() {
    local dir=$1 file
    while read -r file; do
        [ "$(head -c4 "$file" | od -An -tx1 | tr -d ' \n')" = 7f454c46 ] || continue
        ! grep -q '\.comment' <<<"$(readelf -SW "$file")" || fail "${file#"$dir"} has a .comment section"
        grep -Eq '\((BIND_NOW|FLAGS_1)\).*(BIND_NOW|NOW)' <<<"$(readelf -dW "$file")" || fail "${file#"$dir"} is not bound now"
        grep -q 'GNU_RELRO' <<<"$(readelf -lW "$file")" || fail "${file#"$dir"} has no read-only relocations"
    done < <(find "$dir" -type f)
}

case "$mode" in
build)
    rm -rf "$work"
    mkdir -p "$work/tree"
    # A release tarball's files: the tree's own (git's list when it is a clone),
    # group-writable as `git archive` makes them.
    if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        # Files deleted but not yet committed are listed too: only those that exist.
        # shellcheck disable=SC2016 # the script is sh's, its words its own
        (cd "$src" && git ls-files -z --cached --others --exclude-standard |
            xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh) >"$work/files"
    else
        (cd "$src" && find . -path ./.git -prune -o -path './build*' -prune -o -type f -print0) >"$work/files"
    fi
    tar -C "$src" --null -T "$work/files" --owner=0 --group=0 --mode='u+rw,g+w,o-w,a+r' -czf "$work/glextension.tar.gz"
    tar -C "$work/tree" -xzf "$work/glextension.tar.gz"
    [ "$(stat -c %a "$work/tree/cmake/debian/triggers")" = 664 ] || fail "the tarball does not give the modes of git archive"
    tree="$work/tree"
    # As the README has it: /usr puts the library in Debian's multiarch folder.
    quiet cmake -S "$tree" -B "$work/build" -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX=/usr -DGLEXTENSION_WERROR=ON \
        -DGLEXTENSION_BUILD_VIEWER=OFF
    grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$work/build/CMakeCache.txt" || fail "a configure with no build type is not Release"
    grep -qx 'GLEXTENSION_DEBIAN_BUILDFLAGS:BOOL=ON' "$work/build/CMakeCache.txt" || fail "a shared build does not take Debian's build flags"
    quiet cmake --build "$work/build" -j"$buildJobs"
    (cd "$work/build" && quiet cpack -G DEB)
    findDebs
    runtime=$(debOf libglextension1)
    development=$(debOf libglextension-dev)
    command=$(debOf glextinfo)
    for deb in "${debs[@]}"; do
        package=$(field "$deb" Package)
        [ "$(field "$deb" Version)" = "$version" ] || fail "$package is not version $version"
        echo "$package: Depends: $(field "$deb" Depends)"
        # Control files 0644 (the tree's are 0664), and no maintainer script.
        bad=$(controlFiles "$deb" | awk '$1 != "-rw-r--r--"')
        [ -z "$bad" ] || fail "$package has control files of other modes than 0644: $bad"
        scripts=$(controlFiles "$deb" | awk '$2 ~ /^(pre|post)(inst|rm)$/ { print $2 }')
        [ -z "$scripts" ] || fail "$package has maintainer scripts: $scripts"
    done
    for deb in "$runtime" "$development"; do
        [ "$(field "$deb" Multi-Arch)" = same ] || fail "$(field "$deb" Package) is not Multi-Arch: same"
    done

    # The runtime package: the library alone, its dependencies from shlibdeps, a
    # shlibs and a symbols file naming it for the soname, the ldconfig trigger.
    libdir=$(contents "$runtime" | sed -n 's|^\(.*\)/libglextension\.so\.1$|\1|p')
    [ "$libdir" = "/usr/lib/$multiarch" ] || fail "libglextension1 holds no libglextension.so.1 in the multiarch folder"
    expected=$(printf '%s\n' "$libdir/libglextension.so.1" "$libdir/libglextension.so.$PROJECT_VERSION" \
        /usr/share/doc/libglextension1/changelog.Debian.gz /usr/share/doc/libglextension1/copyright | sort)
    [ "$(contents "$runtime")" = "$expected" ] ||
        fail "libglextension1 holds more or less than the library and its documents: $(contents "$runtime" | tr '\n' ' ')"
    for dependency in libc6 libstdc++6 libegl1 libglx0; do
        dependsOn "$runtime" "$dependency" || fail "libglextension1 does not depend on $dependency"
    done
    [ "$(dpkg-deb --ctrl-tarfile "$runtime" | tar -xO ./shlibs)" = "libglextension 1 libglextension1 (>= $version)" ] ||
        fail "libglextension1's shlibs file does not name it for libglextension.so.1"
    [ "$(dpkg-deb --ctrl-tarfile "$runtime" | tar -xO ./triggers)" = 'activate-noawait ldconfig' ] ||
        fail "libglextension1 does not trigger ldconfig"
    dpkg-deb --ctrl-tarfile "$runtime" | tar -xO ./symbols >"$work/symbols"
    [ "$(head -n1 "$work/symbols")" = 'libglextension.so.1 libglextension1 #MINVER#' ] || fail "the symbols file does not name libglextension.so.1"
    for symbol in _ZN11glExtension11getInstanceEv glExtensionIsSupported pglGenBuffers; do
        grep -Eq "^ $symbol@Base [0-9]" "$work/symbols" || fail "the symbols file lacks $symbol"
    done
    # Every symbol the library exports is listed, and no other.
    dpkg-deb -x "$runtime" "$work/runtime"
    exported=$(nm -D --defined-only "$work/runtime$libdir/libglextension.so.1" | awk '{ print $3 }' | sort)
    listed=$(sed -n 's/^ \([^@ ]*\)@Base .*/\1/p' "$work/symbols" | sort)
    [ "$exported" = "$listed" ] || fail "the symbols file is not what the library exports: $(diff <(echo "$listed") <(echo "$exported") | grep '^[<>]' | head -n5 | tr '\n' ' ')"

    # A symbols file that lists a symbol the library lacks stops cpack, and leaves
    # no package behind.
    { cat "$tree/cmake/debian/libglextension1.symbols"; echo ' pglRemovedInThisTest@Base 1.0'; } >"$work/lost.symbols"
    ! (cd "$work/build" && cpack -G DEB -B "$work/lostSymbol" -D CPACK_GLEXTENSION_SYMBOLS_FILE="$work/lost.symbols" \
        -D CPACK_GLEXTENSION_WORK_DIR="$work/lostSymbol/finish") >"$work/lostSymbol.log" 2>&1 ||
        fail "cpack made the packages though a listed symbol is gone"
    grep -q 'pglRemovedInThisTest' "$work/lostSymbol.log" || { cat "$work/lostSymbol.log" >&2; fail "cpack's failure does not name the lost symbol"; }
    [ -z "$(find "$work/lostSymbol" -maxdepth 1 -name '*.deb')" ] || fail "a failed cpack left packages behind"

    # The development package: headers in their folder, the .so link, the CMake
    # package under both names, the pkg-config module; on the runtime package at
    # this very version.
    dependsOn "$development" libglextension1 "(= $version)" ||
        fail "libglextension-dev does not depend on libglextension1 (= $version)"
    files=$(contents "$development")
    for file in /usr/include/glExtension/glExtension.h /usr/include/glExtension/glExtensionC.h \
        /usr/include/glExtension/glExtensionVersion.h "$libdir/libglextension.so" \
        "$libdir/cmake/glExtension/glExtensionConfig.cmake" "$libdir/cmake/glExtension/glextension-config.cmake" \
        "$libdir/cmake/glExtension/glExtension-shared-targets.cmake" "$libdir/pkgconfig/glextension.pc"; do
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
    checkBinaries "$work/unpacked/libglextension1"
    checkBinaries "$work/unpacked/glextinfo"
    ! grep -q 'RPATH\|RUNPATH' <<<"$(readelf -d "$work/unpacked/glextinfo/usr/bin/glextinfo")" ||
        fail "the packaged glextinfo has a run path"
    ;;
lintian)
    findDebs
    # Every tag counts, the pedantic and informational ones too.
    status=0
    lintian -I -E --pedantic "${debs[@]}" >"$work/lintian.log" 2>&1 || status=$?
    tags=$(grep -v '^running with root privileges' "$work/lintian.log" || true)
    [ -z "$tags" ] || { echo "$tags"; fail "lintian -I -E --pedantic gives tags"; }
    [ "$status" -eq 0 ] || fail "lintian failed ($status)"
    echo "lintian -I -E --pedantic: no tags on ${packages[*]}"
    ;;
installed)
    findDebs
    # A private root with a database of its own. The packages' dependencies are
    # this machine's (forced past the empty database); each must be installed here.
    root="$work/root"
    rm -rf "$root" "$work/consumers"
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers" "$work/consumers"
    : >"$root/var/lib/dpkg/status"
    dpkgOptions=(--root="$root" --log=/dev/null --force-depends --path-include='*')
    [ "$(id -u)" -eq 0 ] || dpkgOptions+=(--force-not-root)
    for deb in "${debs[@]}"; do
        for dependency in $(field "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//'); do
            [[ " ${packages[*]} " == *" $dependency "* ]] && continue
            dpkg-query -W -f='${Status}' "$dependency" 2>/dev/null | grep -q 'install ok installed' ||
                fail "$(field "$deb" Package) depends on $dependency, which this machine lacks"
        done
    done
    quiet dpkg "${dpkgOptions[@]}" -i "${debs[@]}"
    for package in "${packages[@]}"; do
        [ "$(dpkg --root="$root" -s "$package" 2>/dev/null | sed -n 's/^Status: //p')" = 'install ok installed' ] ||
            fail "$package is not installed in the private root"
    done
    ! dpkg-query -W -f='${Status}' libglextension1 2>/dev/null | grep -q 'installed' ||
        echo "(libglextension1 is installed on this machine too: the checks below use the private root's)"

    libdir=/usr/lib/$multiarch
    export LD_LIBRARY_PATH="$root$libdir"
    # glextinfo with its library, manual page and completion, from the root.
    glextinfo="$root/usr/bin/glextinfo"
    [ "$("$glextinfo" --version)" = "glextinfo $PROJECT_VERSION" ] || fail "glextinfo --version: $("$glextinfo" --version)"
    "$glextinfo" --has GL_ARB_vertex_buffer_object || fail "the installed glextinfo does not find buffer objects"
    grep -q "libglextension.so.1 => $root$libdir/" <<<"$(ldd "$glextinfo")" || fail "glextinfo does not load the root's library"
    [ "$(man -M "$root/usr/share/man" -w glextinfo)" = "$root/usr/share/man/man1/glextinfo.1.gz" ] ||
        fail "man does not find glextinfo's page"
    warnings=$(MANWIDTH=80 man -M "$root/usr/share/man" --warnings glextinfo 2>&1 >/dev/null) || fail "man glextinfo failed"
    [ -z "$warnings" ] || fail "man glextinfo warns: $warnings"
    completions=$(bash -c '. /usr/share/bash-completion/bash_completion
        . "$1" && COMP_WORDS=(glextinfo --ver) COMP_CWORD=1 && _glextinfo && echo "${COMPREPLY[*]}"' sh \
        "$root/usr/share/bash-completion/completions/glextinfo")
    [ "$completions" = --version ] || fail "the installed completion gives '$completions' for --ver"

    # pkg-config as for a /usr install: the headers' folder and the library by
    # name, no system folder.
    pcPath="$root$libdir/pkgconfig:/usr/lib/$multiarch/pkgconfig:/usr/share/pkgconfig"
    cflags=$(PKG_CONFIG_LIBDIR=$pcPath pkg-config --cflags glextension)
    libs=$(PKG_CONFIG_LIBDIR=$pcPath pkg-config --libs glextension)
    [ "$(xargs -n1 <<<"$cflags" | grep -- '^-I')" = -I/usr/include/glExtension ] || fail "pkg-config --cflags gives '$cflags'"
    if [[ " $libs " != *" -lglextension "* ]] || grep -q -- '-L\|/usr/lib' <<<"$libs"; then
        fail "pkg-config --libs gives '$libs'"
    fi
    echo "pkg-config: $cflags $libs"

    # Consumers of the root's files. CMake finds the package through its system
    # prefixes re-rooted (find_package under both names); pkg-config through its
    # system root; meson through either method, C and C++.
    unset CMAKE_PREFIX_PATH PKG_CONFIG_PATH
    for name in glExtension glextension; do
        quiet cmake -S "$src/tests/install/consumer" -B "$work/consumers/$name" -DCMAKE_FIND_ROOT_PATH="$root" \
            -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON -DGLEXTENSION_PACKAGE_NAME="$name"
        grep -q "glExtension from $root$libdir/cmake/glExtension" "$work/step.log" || fail "find_package($name) did not take the package's CMake files"
        quiet cmake --build "$work/consumers/$name" -j"$buildJobs"
    done
    quiet cmake -S "$src/tests/install/cConsumer" -B "$work/consumers/c" -DCMAKE_FIND_ROOT_PATH="$root" \
        -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON -DGLEXTENSION_PACKAGE_NAME=glextension
    quiet cmake --build "$work/consumers/c"
    export PKG_CONFIG_SYSROOT_DIR="$root" PKG_CONFIG_LIBDIR="$pcPath"
    # shellcheck disable=SC2046 # the flags are words
    quiet g++ -std=c++17 -Wall -Wextra -pedantic -Werror "$src/tests/install/consumer/main.cpp" -o "$work/consumers/pkgConfigConsumer" \
        $(pkg-config --cflags --libs glextension egl)
    # shellcheck disable=SC2046
    quiet gcc -std=c99 -Wall -Wextra -pedantic -Werror "$src/tests/install/cConsumer/main.c" -o "$work/consumers/pkgConfigCConsumer" \
        $(pkg-config --cflags --libs glextension egl)
    programs=("$work/consumers/glExtension/consumer" "$work/consumers/glextension/consumer" "$work/consumers/c/cConsumer"
        "$work/consumers/pkgConfigConsumer" "$work/consumers/pkgConfigCConsumer")
    for method in pkg-config cmake; do
        mesonConsumer "$method" shared "$root/usr" "$root$libdir/pkgconfig"
        mv "$work/meson" "$work/consumers/meson-$method"
        programs+=("$work/consumers/meson-$method/cConsumer" "$work/consumers/meson-$method/consumer")
    done
    unset PKG_CONFIG_SYSROOT_DIR PKG_CONFIG_LIBDIR
    for program in "${programs[@]}"; do
        grep -q "libglextension.so.1 => $root$libdir/" <<<"$(ldd "$program")" || fail "$program does not load the packaged library"
        "$program" >"$work/program.log" 2>&1 || { cat "$work/program.log" >&2; fail "$program failed"; }
    done
    "$work/consumers/glExtension/pluginLoader" "$work/consumers/glExtension/libplugin.so"
    echo "built and ran ${#programs[@]} consumers: CMake (both names, C and C++), pkg-config, meson (both methods)"

    quiet dpkg "${dpkgOptions[@]}" --purge "${packages[@]}"
    for package in "${packages[@]}"; do
        ! dpkg --root="$root" -s "$package" 2>/dev/null | grep -q '^Status: .* installed' || fail "$package is still installed"
    done
    left=$(find "$root" -mindepth 1 -not -path "$root/var/lib/dpkg*" -not -type d)
    [ -z "$left" ] || fail "left behind after the purge: $(head -n5 <<<"$left" | tr '\n' ' ')"
    echo "installed, used and purged in $root: ${packages[*]}"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
