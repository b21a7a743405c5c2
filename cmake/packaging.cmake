# Debian packages of a shared build, with `cpack -G DEB` in its build tree:
#   libglextension1     the shared library, named for its soname
#   libglextension-dev  headers, .so link, CMake package, pkg-config module
#   glextinfo           the command, its manual page and its bash completion
# Each carries the licence as a Debian copyright file and the Debian changelog in
# share/doc/<package>, files that a plain install leaves out (EXCLUDE_FROM_ALL).

set(glExtensionDebianDir ${PROJECT_SOURCE_DIR}/cmake/debian)
set(glExtensionPackagesDir ${CMAKE_CURRENT_BINARY_DIR}/debian)
set(glExtensionRuntimePackage libglextension${PROJECT_VERSION_MAJOR})
set(glExtensionDevelopmentPackage libglextension-dev)
set(GLEXTENSION_PACKAGE_MAINTAINER "the cubeview developers <cubeview@example.org>" CACHE STRING
    "The Maintainer of the Debian packages: a name and an address")
set(glExtensionMaintainer "${GLEXTENSION_PACKAGE_MAINTAINER}")

# The changelog's latest entry is this version with a Debian revision, which the
# packages take, so that a version bump without an entry stops here rather than
# in a package that lies about its history.
file(STRINGS ${glExtensionDebianDir}/changelog glExtensionChangelogTop LIMIT_COUNT 1)
string(REPLACE "." "\\." glExtensionVersionPattern "${PROJECT_VERSION}")
if(NOT glExtensionChangelogTop MATCHES "^glextension \\(${glExtensionVersionPattern}-([0-9]+)\\) ")
  message(FATAL_ERROR "cmake/debian/changelog begins with '${glExtensionChangelogTop}': "
                      "add an entry for version ${PROJECT_VERSION}-1 (a Debian revision) at its top")
endif()
set(glExtensionDebianRevision ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${glExtensionDebianDir}/changelog
                                                               ${PROJECT_SOURCE_DIR}/LICENSE)

# The licence in Debian's machine-readable copyright format: its text as the
# Expat licence's paragraph, each line one space in, empty lines as " .".
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE glExtensionLicenceLines)
list(FILTER glExtensionLicenceLines EXCLUDE REGEX "^(MIT License|Copyright .*)$")
set(glExtensionLicenceText "")
set(glExtensionLicenceStarted OFF)
foreach(line IN LISTS glExtensionLicenceLines)
  if(line STREQUAL "")
    if(glExtensionLicenceStarted)
      string(APPEND glExtensionLicenceText " .\n")
    endif()
  else()
    string(APPEND glExtensionLicenceText " ${line}\n")
    set(glExtensionLicenceStarted ON)
  endif()
endforeach()
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE glExtensionCopyrightLine REGEX "^Copyright ")
string(REGEX REPLACE "^Copyright \\(c\\) " "" glExtensionCopyrightHolder "${glExtensionCopyrightLine}")
file(WRITE ${glExtensionPackagesDir}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: glextension\n"
     "Upstream-Contact: ${glExtensionMaintainer}\n"
     "\n"
     "Files: *\n"
     "Copyright: ${glExtensionCopyrightHolder}\n"
     "License: Expat\n"
     "${glExtensionLicenceText}")

# Compressed as Debian wants it: best compression, no name or time stamp inside,
# so that the same changelog gives the same bytes.
find_program(GZIP_PROGRAM gzip)
execute_process(COMMAND ${GZIP_PROGRAM} -9n -c ${glExtensionDebianDir}/changelog
                OUTPUT_FILE ${glExtensionPackagesDir}/changelog.Debian.gz RESULT_VARIABLE gzipResult)
if(NOT gzipResult EQUAL 0)
  message(FATAL_ERROR "gzip (${GZIP_PROGRAM}) cannot compress cmake/debian/changelog")
endif()

# The version has a Debian revision: the Debian changelog is changelog.Debian.gz.
foreach(component runtime development glextinfo)
  if(component STREQUAL "runtime")
    set(package ${glExtensionRuntimePackage})
  elseif(component STREQUAL "development")
    set(package ${glExtensionDevelopmentPackage})
  else()
    set(package glextinfo)
  endif()
  install(FILES ${glExtensionPackagesDir}/copyright ${glExtensionPackagesDir}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_PACKAGE_NAME glextension)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${glExtensionDebianRevision})
set(CPACK_PACKAGE_VENDOR "the cubeview developers")
set(CPACK_PACKAGE_CONTACT "${glExtensionMaintainer}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as Debian strips, .comment and .note too, by finishPackages.cmake.
set(CPACK_STRIP_FILES OFF)
# Directories as Debian has them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development glextinfo)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE glextension)
# Dependencies on other packages from the libraries the binaries need.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# glextinfo needs the library of this very build, which dpkg-shlibdeps finds here
# (CMake 3.20 and later) and leaves to the dependency on libglextension1 below.
get_target_property(glExtensionBinaryDir glextension BINARY_DIR)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${glExtensionBinaryDir})
# Dependencies among these packages, at this very version.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${glExtensionRuntimePackage})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# A shlibs file, so that packages built on this one depend on it through shlibdeps
# (only the runtime package has a shared library), and the loader's cache renewed
# by dpkg's trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${glExtensionDebianDir}/triggers)
# Control files 0644 whatever mode the tree gives them (a `git archive` gives 0664).
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
string(CONCAT CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "GL extension registry with entry-point loading (shared library)\n"
    "glExtension tells which OpenGL extensions the current context offers and loads\n"
    "the entry points of the extensions it knows into program-wide pointers, on\n"
    "GLX, EGL (OpenGL ES included) and WGL contexts.\n"
    ".\n"
    "This package holds the shared library.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${glExtensionDevelopmentPackage})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The headers include <GL/gl.h>; the CMake package and the pkg-config module name
# the GL, GLX and EGL libraries.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libgl-dev, libglx-dev, libegl-dev, libopengl-dev")
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
string(CONCAT CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "GL extension registry with entry-point loading (development files)\n"
    "glExtension tells which OpenGL extensions the current context offers and loads\n"
    "the entry points of the extensions it knows into program-wide pointers, on\n"
    "GLX, EGL (OpenGL ES included) and WGL contexts.\n"
    ".\n"
    "This package holds the C and C++ headers, the CMake package and the\n"
    "pkg-config module.")

set(CPACK_DEBIAN_GLEXTINFO_PACKAGE_NAME glextinfo)
set(CPACK_DEBIAN_GLEXTINFO_PACKAGE_SECTION graphics)
set(CPACK_COMPONENT_GLEXTINFO_DEPENDS runtime)
string(CONCAT CPACK_COMPONENT_GLEXTINFO_DESCRIPTION
    "show the GL extensions and entry points the driver offers\n"
    "glextinfo makes an EGL or GLX context of its own and reports what the\n"
    "glExtension registry finds on it: the context's strings and profile, the\n"
    "extension names, and for each extension the registry knows, which of its\n"
    "entry points the driver gives. It answers as lines, as JSON, or by exit\n"
    "status alone.")

# What CPack 3.25 cannot say itself, done to the packages it made: Multi-Arch,
# no ldconfig calls in maintainer scripts (the trigger does it), Debian's
# stripping, the symbols file checked against cmake/debian/libglextension1.symbols.
set(CPACK_POST_BUILD_SCRIPTS ${glExtensionDebianDir}/finishPackages.cmake)
set(CPACK_GLEXTENSION_RUNTIME_PACKAGE ${glExtensionRuntimePackage})
set(CPACK_GLEXTENSION_MULTIARCH_PACKAGES ${glExtensionRuntimePackage} ${glExtensionDevelopmentPackage})
set(CPACK_GLEXTENSION_SYMBOLS_FILE ${glExtensionDebianDir}/${glExtensionRuntimePackage}.symbols)
set(CPACK_GLEXTENSION_WORK_DIR ${CMAKE_CURRENT_BINARY_DIR}/debian/finish)

# cpack -G DEB stops on a static build (its packages would hold no library to
# depend on), on a build without Debian's flags, and on a cpack older than 3.20.
configure_file(${glExtensionDebianDir}/cpackOptions.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/cpackOptions.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpackOptions.cmake)

include(CPack)
