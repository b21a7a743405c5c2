# Extra rows of the registry's table, beyond its built-in ones, and the built-in
# rows' own commands and the aliases of the Khronos XML: generated at configure
# time from the XML. By default (all) the table has every version and extension of
# the XML. A static library may name a smaller set, as a list, or none with an empty
# one; where gl.xml is missing, an empty list gives the built-in rows as written.
# A shared library always has every row, so that its soname stands for one ABI.

# A parent project may set either as a plain variable before adding this one.
if(NOT DEFINED GLEXTENSION_EXTENSIONS)
  set(GLEXTENSION_EXTENSIONS all CACHE STRING
      "The GL versions and extensions whose entry points the registry loads: all, or (static builds) a list")
endif()
if(NOT DEFINED GLEXTENSION_GL_XML)
  set(GLEXTENSION_GL_XML /usr/share/khronos-api/gl.xml CACHE FILEPATH
      "The Khronos XML registry (gl.xml) that extra rows come from")
endif()

# What the generators from the Khronos XML need: the XML itself (stopping with a
# message that says what came from it where there is none), Python, and in
# outVariable the compiler's preprocessor with the system's GL headers on its path,
# through which the generators read those headers and the table, guards and all, as
# a build sees them.
function(glextension_generator_inputs whatComesFromIt outVariable)
  if(NOT EXISTS "${GLEXTENSION_GL_XML}" OR IS_DIRECTORY "${GLEXTENSION_GL_XML}")
    # Lines that begin with a space are printed as they are, not wrapped.
    message(FATAL_ERROR "  GLEXTENSION_GL_XML: no file ${GLEXTENSION_GL_XML}\n"
                        "  ${whatComesFromIt} come from the Khronos XML: install\n"
                        "  Debian's khronos-api or set GLEXTENSION_GL_XML to a gl.xml.")
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(Python3_EXECUTABLE ${Python3_EXECUTABLE} PARENT_SCOPE)
  if(CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
    set(preprocessor ${CMAKE_CXX_COMPILER} /nologo /E)
  else()
    set(preprocessor ${CMAKE_CXX_COMPILER} -E)
  endif()
  get_target_property(glIncludes OpenGL::GL INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir IN LISTS glIncludes)
    if(dir)
      list(APPEND preprocessor -I${dir})
    endif()
  endforeach()
  set(${outVariable} ${preprocessor} PARENT_SCOPE)
endfunction()

# Writes glExtensionExtraRows.h into outputDir with the rows of the extensions
# listed in extensions (or all).
function(glextension_generate_rows outputDir extensions)
  set(header ${outputDir}/glExtensionExtraRows.h)
  get_property(privateDir GLOBAL PROPERTY GLEXTENSION_PRIVATE_DIR)
  get_property(publicDir GLOBAL PROPERTY GLEXTENSION_INCLUDE_DIR)
  set(generator ${privateDir}/generateRows.py)
  set(builtinTable ${publicDir}/glExtension/glExtensionTable.h)
  file(MAKE_DIRECTORY ${outputDir})
  if(extensions STREQUAL "" AND (NOT EXISTS "${GLEXTENSION_GL_XML}" OR IS_DIRECTORY "${GLEXTENSION_GL_XML}"))
    message(STATUS "glExtension: no ${GLEXTENSION_GL_XML}: the built-in rows alone, without their own commands "
                   "of the XML or its aliases")
    string(CONCAT empty "// No extra rows: GLEXTENSION_EXTENSIONS is empty and there is no gl.xml.\n#pragma once\n\n"
                        "#define GLEXTENSION_EXTRA_ROWS(ENTRY)\n#define GLEXTENSION_EXTRA_POINTERS(ENTRY)\n")
    set(old "")
    if(EXISTS ${header})
      file(READ ${header} old)
    endif()
    if(NOT old STREQUAL empty) # an unchanged header rebuilds nothing
      file(WRITE ${header} "${empty}")
    endif()
    return()
  endif()

  glextension_generator_inputs("The extra rows of GLEXTENSION_EXTENSIONS" preprocessor)

  # -B: no byte code written into the source tree.
  execute_process(COMMAND ${Python3_EXECUTABLE} -B ${generator} --xml ${GLEXTENSION_GL_XML}
                          --table ${builtinTable} --preprocessor "${preprocessor}"
                          --extensions "${extensions}" --output ${header}
                          --work-dir ${CMAKE_CURRENT_BINARY_DIR}
                  OUTPUT_VARIABLE generated ERROR_VARIABLE refused RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    string(STRIP "${refused}" refused)
    string(REPLACE "\n" "\n  " refused "${refused}")
    message(FATAL_ERROR "  GLEXTENSION_EXTENSIONS (rows from ${GLEXTENSION_GL_XML}):\n  ${refused}")
  endif()
  string(STRIP "${generated}" generated)
  string(REPLACE "\n" "; " generated "${generated}")
  message(STATUS "glExtension: ${generated}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GLEXTENSION_GL_XML}
                                                                 ${generator} ${builtinTable})
endfunction()

# Gives target the extra rows of GLEXTENSION_EXTENSIONS: the generated header in
# the build tree's include/glExtension/ (on its include path already) and among its
# installed headers.
function(glextension_add_extra_rows target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY" AND NOT GLEXTENSION_EXTENSIONS STREQUAL "all")
    message(FATAL_ERROR "  GLEXTENSION_EXTENSIONS is \"${GLEXTENSION_EXTENSIONS}\", but the library is shared:\n"
                        "  a shared library always has every row, so that its soname stands for one ABI.\n"
                        "  Leave GLEXTENSION_EXTENSIONS at all, or build the library static\n"
                        "  (BUILD_SHARED_LIBS=OFF) to name a smaller set.")
  endif()
  get_property(generatedDir GLOBAL PROPERTY GLEXTENSION_GENERATED_INCLUDE_DIR)
  set(outputDir ${generatedDir}/glExtension)
  glextension_generate_rows(${outputDir} "${GLEXTENSION_EXTENSIONS}")
  set_property(TARGET ${target} APPEND PROPERTY PUBLIC_HEADER ${outputDir}/glExtensionExtraRows.h)
endfunction()
