# Installs the registry so that other programs use it through
# find_package(glExtension) or pkg-config's glextension module. The files fall into
# the components that the Debian packages take (cmake/packaging.cmake): runtime
# (the shared library), development (headers, static or import library, .so link,
# CMake package, pkg-config module) and glextinfo (tools/glextinfo).
include(CMakePackageConfigHelpers)

get_target_property(glExtensionType glextension TYPE)
if(glExtensionType STREQUAL "SHARED_LIBRARY")
  set(glExtensionKind shared)
else()
  set(glExtensionKind static)
endif()

# Installed, both the headers' folder and the include folder above it are on the
# users' path: <glExtension.h> and <glExtension/glExtension.h> alike.
target_include_directories(glextension INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
# The static library's code needs the C++ runtime whatever its user's language.
# CMake links a C user with it through the library's own $<LINK_LANGUAGE:C>
# requirement; meson's CMake method reads no generator expression of that kind,
# nor a bare `stdc++` or `-lstdc++` among the libraries, but takes the link options.
if(glExtensionType STREQUAL "STATIC_LIBRARY" AND NOT MSVC)
  target_link_options(glextension INTERFACE $<INSTALL_INTERFACE:-lstdc++>)
endif()

# A DLL goes to bin, beside the programs that load it; its import library to lib.
# The headers go into include/glExtension/; the installed target puts that folder
# and include/ on its users' path, for <glExtension.h> and <glExtension/glExtension.h>.
install(TARGETS glextension EXPORT glExtensionTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/glExtension COMPONENT development)

# The static and the shared library may share a prefix: each has a targets file of
# its own, and the one config file chooses between them.
set(glExtensionCMakeDir ${CMAKE_INSTALL_LIBDIR}/cmake/glExtension)
install(EXPORT glExtensionTargets NAMESPACE glExtension:: DESTINATION ${glExtensionCMakeDir}
        FILE glExtension-${glExtensionKind}-targets.cmake COMPONENT development)
configure_package_config_file(cmake/glExtensionConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/glExtensionConfig.cmake
                              INSTALL_DESTINATION ${glExtensionCMakeDir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/glExtensionConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
# A package for another system is unsuitable, so that find_package looks on: a
# cross build for Windows also searches the build machine's prefixes, where a
# Linux package may be installed.
file(APPEND ${CMAKE_CURRENT_BINARY_DIR}/glExtensionConfigVersion.cmake "
if(NOT CMAKE_SYSTEM_NAME STREQUAL \"${CMAKE_SYSTEM_NAME}\")
  set(PACKAGE_VERSION \"\${PACKAGE_VERSION} (${CMAKE_SYSTEM_NAME})\")
  set(PACKAGE_VERSION_UNSUITABLE TRUE)
endif()
")
# find_package(glextension) takes the same package under its lower-case name
# (meson's dependency('glextension', method: 'cmake') asks for that one): CMake
# matches the folder's name in any case, and the file names below.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/glextension-config.cmake
     "include(\"\${CMAKE_CURRENT_LIST_DIR}/glExtensionConfig.cmake\")\n")
configure_file(${CMAKE_CURRENT_BINARY_DIR}/glExtensionConfigVersion.cmake
               ${CMAKE_CURRENT_BINARY_DIR}/glextension-config-version.cmake COPYONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/glExtensionConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/glExtensionConfigVersion.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/glextension-config.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/glextension-config-version.cmake
        DESTINATION ${glExtensionCMakeDir} COMPONENT development)

# The pkg-config module is one file for both kinds on ELF, so that either install
# may write it: the window-system libraries are private (a shared library brings
# them itself) and so is the C++ runtime, which a static library leaves to its
# user's link (--static). A DLL's users define what makes them import from it.
if(WIN32)
  set(glExtensionPkgRequires "")
  set(glExtensionPkgRequiresPrivate "")
  set(glExtensionPkgLibs "-lopengl32")
else()
  set(glExtensionPkgRequires "opengl")
  set(glExtensionPkgRequiresPrivate "glx egl")
  set(glExtensionPkgLibs "")
endif()
if(WIN32 AND glExtensionKind STREQUAL "shared")
  set(glExtensionPkgCflags "-DGLEXTENSION_SHARED")
else()
  set(glExtensionPkgCflags "")
endif()
set(glExtensionPkgLibsPrivate "-lstdc++")
foreach(library IN LISTS CMAKE_DL_LIBS)
  string(APPEND glExtensionPkgLibsPrivate " -l${library}")
endforeach()
# The module names its prefix plainly when installed into /usr, so that
# pkg-config leaves out the system's include and library folders
# (-I/usr/include/glExtension -lglextension); installed anywhere else it finds
# its prefix from where it lies, so that `cmake --install --prefix` or a moved
# tree still points at its own files. The choice is made at install time, from
# the prefix installed into.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(glExtensionPkgPrefix "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH glExtensionPkgPrefix "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
  string(REGEX REPLACE "/$" "" glExtensionPkgPrefix "\${pcfiledir}/${glExtensionPkgPrefix}")
endif()
configure_file(cmake/glextension.pc.in ${CMAKE_CURRENT_BINARY_DIR}/relocatable/glextension.pc @ONLY)
set(glExtensionPkgPrefix /usr)
configure_file(cmake/glextension.pc.in ${CMAKE_CURRENT_BINARY_DIR}/usr/glextension.pc @ONLY)
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\" AND NOT IS_ABSOLUTE \"${CMAKE_INSTALL_LIBDIR}\")
    set(glExtensionPkgModule \"${CMAKE_CURRENT_BINARY_DIR}/usr/glextension.pc\")
  else()
    set(glExtensionPkgModule \"${CMAKE_CURRENT_BINARY_DIR}/relocatable/glextension.pc\")
  endif()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\" TYPE FILE
       FILES \"\${glExtensionPkgModule}\")
" COMPONENT development)

# The licence, in the library's documentation folder. The Debian packages carry it
# as their copyright files instead (cmake/packaging.cmake).
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/glextension COMPONENT licence)

if(CUBEVIEW_TOP_LEVEL AND UNIX)
  include(cmake/packaging.cmake)
endif()
