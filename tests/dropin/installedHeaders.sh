#!/usr/bin/env bash
# The drop-in headers installed: <glExtension/gl.h> and <glExtension/glew.h> found
# with only the prefix's include folder on the path, as /usr/include is for the
# Debian package, and through the CMake package's target.
#   installedHeaders.sh BUILD_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
build=$1
here=$2/tests/dropin
work=$3
rm -rf "$work"
mkdir -p "$work"
for component in runtime development; do
    cmake --install "$build" --prefix "$work/prefix" --component $component >/dev/null
done
prefix=$work/prefix
for header in gl.h glew.h glxew.h wglew.h glExtensionDropIn.h; do
    [ -f "$prefix/include/glExtension/$header" ] || { echo "not installed: include/glExtension/$header"; exit 1; }
done
library=$(find "$prefix" -name 'libglextension.a' -o -name 'libglextension.so' | head -n1)
[ -n "$library" ] || { echo "no library installed"; exit 1; }
unset DISPLAY

# No flags but the include folder: what a compiler finds in /usr/include by itself.
gcc -std=c99 -Wall -Wextra -pedantic -Werror -I"$prefix/include" "$here/glNames.c" \
    "$library" -lstdc++ -lEGL -lOpenGL -lGLX -ldl -o "$work/namesFlagless"
"$work/namesFlagless" core >"$work/namesFlagless.out" || { cat "$work/namesFlagless.out"; exit 1; }
g++ -std=c++11 -Wall -Wextra -pedantic -Werror -I"$prefix/include" "$here/installed/glewNoContext.cpp" \
    "$library" -lEGL -lOpenGL -lGLX -ldl -o "$work/glewFlagless"
"$work/glewFlagless"

# The CMake package's target.
cp "$here/glNames.c" "$here/glNamesBody.h" "$here/installed/"* "$work/"
cmake -S "$work" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/build" >/dev/null
"$work/build/namesC" es3 >"$work/namesC.out" || { cat "$work/namesC.out"; exit 1; }
"$work/build/glewNoContext"
echo "the drop-in headers resolve with no flags and through find_package"
