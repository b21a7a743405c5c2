# Cross-builds for 64-bit Windows with Debian's mingw-w64:
#   cmake -S . -B build/mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The posix flavour of the compiler by default: its runtime has std::thread,
# which the win32 flavour of this GCC lacks and the WGL test programs use. The
# registry and glextinfo need no thread support of the compiler's (Win32 locks),
# so either flavour builds them, and a static library of either flavour links
# into programs of the other: take Debian's default compiler (the win32 flavour)
# with -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingwTriplet x86_64-w64-mingw32)
if(NOT CMAKE_C_COMPILER)
  set(CMAKE_C_COMPILER ${mingwTriplet}-gcc-posix)
endif()
if(NOT CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER ${mingwTriplet}-g++-posix)
endif()
set(CMAKE_RC_COMPILER ${mingwTriplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingwTriplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages also outside the root, so that a consumer finds one installed in a
# prefix of its own with -DCMAKE_PREFIX_PATH.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Programs and the DLL carry the compiler's runtime (libstdc++, libgcc, winpthread)
# inside, so they run on a bare Windows or under Wine with no mingw DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# The test suite runs natively (it drives cross-built programs under Wine); a
# cross build has no GoogleTest or X server to run it with.
set(BUILD_TESTING OFF CACHE BOOL "Build the tests")
