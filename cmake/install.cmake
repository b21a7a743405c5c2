# Installs the registry so that other programs use it through
# find_package(glExtension) or pkg-config's glextension module.
include(CMakePackageConfigHelpers)

# A DLL goes to bin, beside the programs that load it; its import library to lib.
install(TARGETS glextension EXPORT glExtensionTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(glExtensionCMakeDir ${CMAKE_INSTALL_LIBDIR}/cmake/glExtension)
install(EXPORT glExtensionTargets NAMESPACE glExtension:: DESTINATION ${glExtensionCMakeDir})
configure_package_config_file(cmake/glExtensionConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/glExtensionConfig.cmake
                              INSTALL_DESTINATION ${glExtensionCMakeDir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/glExtensionConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/glExtensionConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/glExtensionConfigVersion.cmake
        DESTINATION ${glExtensionCMakeDir})

if(WIN32)
  set(glExtensionPkgRequires "")
  set(glExtensionPkgLibs "-lopengl32")
else()
  set(glExtensionPkgRequires "opengl glx egl")
  set(glExtensionPkgLibs "")
endif()
# A static library leaves the C++ runtime to its user's link (--static); a shared
# one brings its own, and its users define what makes them import from a DLL.
get_target_property(glExtensionType glextension TYPE)
if(glExtensionType STREQUAL "SHARED_LIBRARY")
  set(glExtensionPkgCflags "-DGLEXTENSION_SHARED")
  set(glExtensionPkgLibsPrivate "")
else()
  set(glExtensionPkgCflags "")
  set(glExtensionPkgLibsPrivate "-lstdc++")
endif()
# The module finds its prefix from where it lies, so that an install with
# `cmake --install --prefix` (or a moved tree) still points at its own files.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(glExtensionPkgPrefix "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH glExtensionPkgPrefix "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
  string(REGEX REPLACE "/$" "" glExtensionPkgPrefix "\${pcfiledir}/${glExtensionPkgPrefix}")
endif()
configure_file(cmake/glextension.pc.in ${CMAKE_CURRENT_BINARY_DIR}/glextension.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/glextension.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
