# shellcheck shell=bash
# Sourced by the top-level scripts: the Debian packages each job needs, and
# ensure_packages, which installs those that are missing (as root, or through sudo).
# The package lists are read by the scripts that source this file.
# shellcheck disable=SC2034

# The library's configure reads the Khronos XML (khronos-api) with Python: its rows
# and its drop-in headers are generated from it.
RUN_PACKAGES=(cmake g++ make pkg-config freeglut3-dev libglu1-mesa-dev libgl-dev libegl-dev
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0 xvfb xauth xdotool imagemagick nlohmann-json3-dev
  khronos-api python3)

TEST_PACKAGES=("${RUN_PACKAGES[@]}" googletest libgtest-dev libgmock-dev libx11-dev libxtst-dev
  libgles-dev libpugixml-dev apitrace valgrind libc6-dbg clang libclang-rt-14-dev llvm-14 mingw-w64 wine wine64
  x11-utils libgl1 libxcomposite1 libxcursor1 libxfixes3 libxi6 libxinerama1 libxrandr2 libxrender1 libxxf86vm1
  dpkg-dev lintian file man-db bash-completion gzip meson git mesa-utils
  libglew-dev libglfw3-dev libepoxy-dev clang-format shellcheck)

BENCH_PACKAGES=("${RUN_PACKAGES[@]}" libbenchmark-dev libglew-dev libepoxy-dev libxtst-dev time mesa-utils)

ensure_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q || { echo "apt-get update failed" >&2; return 1; }
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" ||
    { echo "apt-get install failed: ${missing[*]}" >&2; return 1; }
}
