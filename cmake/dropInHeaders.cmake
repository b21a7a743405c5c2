# The drop-in headers for programs written for other loaders: <glExtension/gl.h>
# (the standard names of every command of the build's table) and
# <glExtension/glew.h> (GLEW's calls and flags over the registry), generated at
# configure time from the Khronos XML and the table, generated rows included; and
# the library source that answers for them.

# Gives target the headers in its build tree's include/glExtension/, on its public
# include path as <glExtension/gl.h>, and among its installed headers.
function(glextension_add_drop_in target)
  get_target_property(sourceDir ${target} SOURCE_DIR)
  # Beside the generated rows, in the build tree's include/glExtension/, which the
  # library's include path holds already.
  get_property(generatedDir GLOBAL PROPERTY GLEXTENSION_GENERATED_INCLUDE_DIR)
  set(outputDir ${generatedDir}/glExtension)
  set(generator ${sourceDir}/generateDropIn.py)
  set(publicDir ${PROJECT_SOURCE_DIR}/include/glExtension)
  set(table ${publicDir}/glExtensionTable.h)
  glextension_generator_inputs("<glExtension/gl.h> and <glExtension/glew.h>" preprocessor)
  # GLEW's GLX and WGL names, refused by name, come from the XML files beside gl.xml.
  get_filename_component(xmlDir ${GLEXTENSION_GL_XML} DIRECTORY)
  execute_process(COMMAND ${Python3_EXECUTABLE} -B ${generator} --xml ${GLEXTENSION_GL_XML}
                          --glx-xml ${xmlDir}/glx.xml --wgl-xml ${xmlDir}/wgl.xml --table ${table}
                          --rows-dir ${outputDir} --preprocessor "${preprocessor}"
                          --output-dir ${outputDir} --work-dir ${CMAKE_CURRENT_BINARY_DIR}
                  OUTPUT_VARIABLE generated ERROR_VARIABLE refused RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    string(STRIP "${refused}" refused)
    message(FATAL_ERROR "  glExtension's drop-in headers (from ${GLEXTENSION_GL_XML}):\n  ${refused}")
  endif()
  string(STRIP "${generated}" generated)
  message(STATUS "glExtension: ${generated}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GLEXTENSION_GL_XML} ${generator} ${table}
                                                                 ${sourceDir}/generateRows.py)

  # Where they are, for the tests that read them.
  set_property(TARGET ${target} PROPERTY GLEXTENSION_DROP_IN_DIR ${outputDir})
  target_sources(${target} PRIVATE ${sourceDir}/glExtensionGlew.cpp)
  set_property(TARGET ${target} APPEND PROPERTY PUBLIC_HEADER ${publicDir}/glExtensionDropIn.h ${outputDir}/gl.h
                                                              ${outputDir}/glew.h ${outputDir}/glxew.h
                                                              ${outputDir}/wglew.h)
endfunction()

glextension_add_drop_in(glextension)
