# Debian's build flags, as dpkg-buildflags gives them with every hardening
# feature (stack protector, fortified functions, read-only relocations bound at
# start-up), for the builds the Debian packages are made from. On by default for
# a shared build of this project where dpkg-buildflags is found; they come after
# the build type's flags, so their -O2 -g is what a Debian package has.
find_program(DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags)
if(CUBEVIEW_TOP_LEVEL AND BUILD_SHARED_LIBS AND UNIX AND NOT CMAKE_CROSSCOMPILING AND DPKG_BUILDFLAGS_PROGRAM)
  set(glExtensionBuildFlagsDefault ON)
else()
  set(glExtensionBuildFlagsDefault OFF)
endif()
option(GLEXTENSION_DEBIAN_BUILDFLAGS "Build with dpkg-buildflags' flags (hardening=+all), as the Debian packages are"
       ${glExtensionBuildFlagsDefault})
if(NOT GLEXTENSION_DEBIAN_BUILDFLAGS)
  return()
endif()
if(NOT DPKG_BUILDFLAGS_PROGRAM)
  message(FATAL_ERROR "GLEXTENSION_DEBIAN_BUILDFLAGS=ON needs dpkg-buildflags (Debian's dpkg-dev)")
endif()

# Run from the source folder, so that -ffile-prefix-map maps it to ".".
function(glextension_debian_flags kind result)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${DPKG_BUILDFLAGS_PROGRAM} --get ${kind}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed (${status})")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${result} ${flags} PARENT_SCOPE)
endfunction()
glextension_debian_flags(CPPFLAGS debianPreprocessorFlags)
glextension_debian_flags(CXXFLAGS debianCompilerFlags)
glextension_debian_flags(LDFLAGS debianLinkerFlags)
add_compile_options(${debianPreprocessorFlags} ${debianCompilerFlags})
add_link_options(${debianLinkerFlags})
message(STATUS "Debian build flags: ${debianPreprocessorFlags} ${debianCompilerFlags} ${debianLinkerFlags}")
