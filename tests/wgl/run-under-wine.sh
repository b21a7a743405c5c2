#!/usr/bin/env bash
# Cross-builds the registry for Windows with mingw-w64, installs it, builds the
# WGL test programs against the installed copy and runs them under Wine on a
# private Xvfb, where Wine's opengl32 drives Mesa through GLX.
#   run-under-wine.sh SOURCE_DIR WORK_DIR [static|shared|win32|versions]
# static (the default) links the programs with libglextension.a; shared builds
# glextension.dll and its import library, and the programs use the DLL; win32
# builds the static library (and glextinfo) with Debian's default compiler, the
# win32-threads flavour; versions builds the static library with the desktop
# version rows (GL_VERSION_4_6 takes the earlier ones too) and runs only the
# program of tests/wgl/versions.
# The library of either flavour links into programs of either: the static
# library's users are built with both, the programs of tests/wgl/program with
# the toolchain's posix flavour (they start threads of their own).
# The Wine prefix stays in WORK_DIR: only the first run pays for Wine's boot.
set -euo pipefail
src=$(cd "$1" && pwd)
mkdir -p "$2"
work=$(cd "$2" && pwd)
kind=${3:-static}
programSource="$src/tests/wgl/program"
libraryOptions=()
# Debian's default mingw compilers: the win32-threads flavour.
win32Compilers=(-DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++)
case "$kind" in
static) shared=OFF ;;
shared) shared=ON ;;
win32)
    shared=OFF
    libraryOptions=("${win32Compilers[@]}")
    ;;
versions)
    shared=OFF
    programSource="$src/tests/wgl/versions"
    libraryOptions=(-DGLEXTENSION_EXTENSIONS=GL_VERSION_4_6)
    ;;
*)
    echo "FAIL: unknown kind $kind" >&2
    exit 1
    ;;
esac

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++-win32 x86_64-w64-mingw32-objdump wine wineserver wineboot Xvfb; do
    command -v "$tool" >/dev/null ||
        fail "$tool is missing: the Windows test needs mingw-w64, wine, wine64 and xvfb (scripts/test installs them)"
done

# Build output goes to a log, shown only when a step fails.
step() {
    local log="$work/step.log"
    if ! "$@" >"$log" 2>&1; then
        cat "$log" >&2
        fail "$*"
    fi
}

toolchain="$src/cmake/mingw-w64.cmake"
# CMAKE_BUILD_PARALLEL_LEVEL when it is set, else one job per processor.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
prefix="$work/prefix"
echo "== cross-building the registry ($kind) and the test programs"
step cmake -S "$src" -B "$work/library" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DGLEXTENSION_WERROR=ON -DBUILD_SHARED_LIBS="$shared" -DCMAKE_INSTALL_PREFIX="$prefix" \
    ${libraryOptions[@]+"${libraryOptions[@]}"}
# Whether CMake build directory $1 compiles C++ with the win32 flavour.
isWin32Flavour() {
    local compiler
    compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$1/CMakeCache.txt")
    [[ $(readlink -f "$(command -v "$compiler")") == *-win32 ]]
}
if [ "$kind" = win32 ]; then
    isWin32Flavour "$work/library" || fail "the library is not built with the win32 flavour"
else
    ! isWin32Flavour "$work/library" || fail "the library is not built with the toolchain's posix flavour"
fi
step cmake --build "$work/library" -j"$jobs"
rm -rf "$prefix"
step cmake --install "$work/library"
# With the DLL, no automatic import: data that the header does not declare
# dllimport (the pointers) would not link.
programLinkFlags=-static
[ "$kind" != shared ] || programLinkFlags="-static -Wl,--disable-auto-import"
step cmake -S "$programSource" -B "$work/program" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DglExtension_DIR="$prefix/lib/cmake/glExtension" -DCUBEVIEW_SOURCE_DIR="$src" \
    -DCMAKE_EXE_LINKER_FLAGS="$programLinkFlags"
step cmake --build "$work/program" -j"$jobs"
if [ "$kind" = win32 ]; then
    # The programs' own threads need the posix flavour: the win32 one is refused
    # at configure time, naming the flavour to take.
    rm -rf "$work/program-win32"
    ! cmake -S "$programSource" -B "$work/program-win32" -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${win32Compilers[@]}" \
        -DglExtension_DIR="$prefix/lib/cmake/glExtension" -DCUBEVIEW_SOURCE_DIR="$src" >"$work/refused.log" 2>&1 ||
        fail "the WGL test programs configured with the win32 flavour"
    grep -q 'x86_64-w64-mingw32-g++-posix' "$work/refused.log" || { cat "$work/refused.log" >&2; fail "the refusal names no posix flavour"; }
fi

# A user's programs, which find the package through CMAKE_PREFIX_PATH with the
# project's toolchain file: with Debian's default compiler (the win32-threads
# flavour) whatever the library's flavour, and with the posix one as well
# against the static library that flavour built.
# Builds them into $1 with the compilers of the words after it.
buildConsumers() {
    local dir=$1
    shift
    step cmake -S "$src/tests/wgl/consumer" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" "$@" -DCMAKE_EXE_LINKER_FLAGS="$programLinkFlags"
    grep -q "glExtension from $prefix/" "$work/step.log" || fail "the consumer's find_package did not take $prefix"
    step cmake --build "$dir" -j"$jobs"
    consumers+=("$dir/consumer.exe" "$dir/cConsumer.exe")
}
consumers=()
buildConsumers "$work/consumer" "${win32Compilers[@]}"
isWin32Flavour "$work/consumer" || fail "the consumer's compiler is not the win32 flavour"
if [ "$kind" = static ]; then
    buildConsumers "$work/consumer-posix"
    ! isWin32Flavour "$work/consumer-posix" || fail "the second consumer's compiler is not the posix flavour"
fi
# And by pkg-config's flags alone, a C program with the default C compiler (its
# window needs gdi32, which CMake links by default).
pkgConfigLinkage=--static
[ "$shared" = OFF ] || pkgConfigLinkage=
pcflags=$(PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" pkg-config --cflags --libs $pkgConfigLinkage glextension) ||
    fail "pkg-config knows no glextension in $prefix"
if [ "$kind" = shared ]; then
    grep -q -- -DGLEXTENSION_SHARED <<<"$pcflags" || fail "the DLL's pkg-config module does not define GLEXTENSION_SHARED"
    # No -static: it would make the linker pass over the import library.
    pcLinkFlags=-Wl,--disable-auto-import
else
    ! grep -q -- -DGLEXTENSION_SHARED <<<"$pcflags" || fail "the static library's pkg-config module defines GLEXTENSION_SHARED"
    pcLinkFlags=-static
fi
# shellcheck disable=SC2086 # the flags are words
step x86_64-w64-mingw32-gcc -std=c99 -Wall -Wextra -pedantic -Werror $pcLinkFlags "$src/tests/wgl/consumer/cConsumer.c" \
    -o "$work/consumer/pkgConfigCConsumer.exe" $pcflags -lgdi32
consumers+=("$work/consumer/pkgConfigCConsumer.exe")

# The names a PE file imports from glextension.dll, or exports when it is the DLL.
importsFromDll() {
    x86_64-w64-mingw32-objdump -p "$1" |
        awk '/DLL Name:/ { inDll = tolower($3) == "glextension.dll" }
             inDll && NF == 3 && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ { print $3 }'
}
exportsOf() {
    x86_64-w64-mingw32-objdump -p "$1" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
        awk '/^\t\[/ { print $NF }'
}
programs=("$work"/program/*.exe)
[ -e "${programs[0]}" ] || fail "no test program was built"
if [ "$kind" = shared ]; then
    dll="$prefix/bin/glextension.dll"
    [ -f "$dll" ] || fail "no glextension.dll installed in bin"
    [ -f "$prefix/lib/libglextension.dll.a" ] || fail "no import library libglextension.dll.a installed"
    [ ! -e "$prefix/lib/libglextension.a" ] || fail "a static library was installed beside the DLL"
    # The DLL exports the registry class's members and the pointers, nothing else.
    exports=$(exportsOf "$dll")
    grep -qx pglGenBuffers <<<"$exports" || fail "glextension.dll does not export pglGenBuffers"
    grep -qx pwglGetExtensionsStringARB <<<"$exports" || fail "glextension.dll does not export pwglGetExtensionsStringARB"
    grep -qx _ZN11glExtension11getInstanceEv <<<"$exports" || fail "glextension.dll does not export getInstance"
    unexpected=$(grep -Ev '^(p[A-Za-z0-9_]+|_ZN?K?11glExtension.*|glExtension(IsSupported|Count|Name|Init|Glew[A-Za-z]+))$' <<<"$exports" || true)
    [ -z "$unexpected" ] || fail "glextension.dll exports more than the API: $unexpected"
    echo "glextension.dll exports $(wc -l <<<"$exports") names"
    # The DLL needs no DLLs of the compiler's runtime beside it, only Windows' own.
    runtimeDlls=$(x86_64-w64-mingw32-objdump -p "$dll" | sed -n 's/^\tDLL Name: //p' |
        grep -Eiv '^(kernel32|msvcrt|opengl32|user32|gdi32|advapi32)\.dll$' || true)
    [ -z "$runtimeDlls" ] || fail "glextension.dll needs DLLs beyond Windows' own: $runtimeDlls"
    # Programs find the DLL beside them.
    for dir in "$work/program" "$work/consumer"; do
        cp "$dll" "$dir/"
    done
    # The registry test reads the pointers through the DLL's import table.
    imports=$(importsFromDll "$work/program/registryTest.exe")
    grep -qx pglGenBuffers <<<"$imports" || fail "registryTest.exe does not import pglGenBuffers from glextension.dll"
else
    [ ! -e "$prefix/bin/glextension.dll" ] || fail "a static build installed a DLL"
    for program in "${programs[@]}"; do
        [ -z "$(importsFromDll "$program")" ] || fail "$program imports from glextension.dll in a static build"
    done
fi

. "$src/scripts/packages.sh"
. "$src/scripts/display.sh"
export WINEPREFIX="$work/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko: their installers would wait for an answer in a dialog.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY
XVFB_PID=
cleanup() {
    wineserver -k 2>/dev/null || true
    stop_xvfb
}
trap cleanup EXIT
start_xvfb || fail "Xvfb did not start"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "== creating the Wine prefix $WINEPREFIX"
    step timeout 300 wineboot -i
fi
step timeout 300 wineserver -w

status=0
for program in "${programs[@]}"; do
    echo "== $(basename "$program") under Wine"
    timeout 120 wine "$program" | tr -d '\r' || status=1
done
for program in "${consumers[@]}"; do
    echo "== $(basename "$program") under Wine"
    timeout 120 wine "$program" | tr -d '\r' || status=1
done
# The glextinfo command as installed, beside the DLL in a shared build; its checks are its own.
echo "== glextinfo.exe under Wine"
bash "$src/tests/glextinfo/checkUnderWine.sh" "$prefix/bin/glextinfo.exe" || status=1
[ "$status" -eq 0 ] || fail "a WGL test program failed"
