#!/usr/bin/env bash
# The shared library's size beside GLEW's and libepoxy's, as `size` counts it (its
# text: code, read-only data and everything the dynamic linker reads), against the
# goal of half of libGLEW.so's; then the library's allocated sections, largest first.
#   bench/librarySize.sh LIBGLEXTENSION.so
set -euo pipefail
library=${1:?usage: bench/librarySize.sh LIBGLEXTENSION.so}
glew=/usr/lib/x86_64-linux-gnu/libGLEW.so.2.2
epoxy=/usr/lib/x86_64-linux-gnu/libepoxy.so.0

peers=()
for peer in "$glew" "$epoxy"; do
  [[ -e $peer ]] && peers+=("$peer")
done
size "$library" "${peers[@]}"

text() { size "$1" | awk 'NR == 2 { print $1 }'; }
if [[ -e $glew ]]; then
  ours=$(text "$library")
  theirs=$(text "$glew")
  awk -v ours="$ours" -v theirs="$theirs" 'BEGIN {
    ratio = ours / theirs
    printf "text: %d B against libGLEW.so %d B: %.3f x (goal <= 0.5 x, %d B): %s\n",
      ours, theirs, ratio, theirs / 2, ratio <= 0.5 ? "met" : "MISSED" }'
fi

echo "sections of $(basename "$library") that the process maps, largest first (bytes):"
# readelf -S -W: "[Nr] Name Type Address Off Size ES Flg ...", the flags holding A
# for the allocated sections.
readelf -S -W "$library" | sed -n 's/^ *\[ *[0-9]*\] //p' |
  while read -r name type _ _ sizeHex _ flags _; do
    if [[ $flags == *A* ]]; then
      printf '%10d  %-20s %s\n' $((16#$sizeHex)) "$name" "$type"
    fi
  done | sort -rn
