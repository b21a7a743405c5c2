# The registry library's targets: how its sources compile and link
# (glextension_set_up), and variants of it for this tree's tests and benchmarks
# (glextension_add_variant). Included by src/glextension before its library is made.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/extraRows.cmake)

# How the registry's sources compile and link: for the library and for each variant
# of it, so that all are built alike.
# The sources' own folder is private; a copy made with INTERNAL, which only this
# tree's tests and benchmarks link, hands it on as glextension_internal does.
function(glextension_set_up target)
  cmake_parse_arguments(PARSE_ARGV 1 setUp "INTERNAL" "" "")
  foreach(dir GLEXTENSION_PRIVATE_DIR GLEXTENSION_INCLUDE_DIR GLEXTENSION_GENERATED_INCLUDE_DIR)
    get_property(${dir} GLOBAL PROPERTY ${dir})
  endforeach()
  target_include_directories(${target}
    PUBLIC $<BUILD_INTERFACE:${GLEXTENSION_INCLUDE_DIR}> $<BUILD_INTERFACE:${GLEXTENSION_INCLUDE_DIR}/glExtension>
           $<BUILD_INTERFACE:${GLEXTENSION_GENERATED_INCLUDE_DIR}>
           $<BUILD_INTERFACE:${GLEXTENSION_GENERATED_INCLUDE_DIR}/glExtension>
           $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/glExtension> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
    PRIVATE ${GLEXTENSION_PRIVATE_DIR})
  if(setUp_INTERNAL)
    target_include_directories(${target} INTERFACE ${GLEXTENSION_PRIVATE_DIR})
    # Its users may work the table's model out too (rowModel.h).
    target_compile_options(${target} INTERFACE
                           $<$<COMPILE_LANG_AND_ID:CXX,Clang,AppleClang>:-fconstexpr-steps=33554432>)
  endif()
  if(WIN32)
    target_link_libraries(${target} PUBLIC OpenGL::GL)
  else()
    # dlsym, where the weak references to libglvnd's dispatch calls, which tell
    # which API's context is current, went unresolved (in libc from glibc 2.34).
    target_link_libraries(${target} PUBLIC OpenGL::OpenGL OpenGL::GLX OpenGL::EGL PRIVATE ${CMAKE_DL_LIBS})
  endif()
  # The table's model is worked out at compile time; with every row that takes
  # Clang more steps than its default allows.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:Clang,AppleClang>:-fconstexpr-steps=33554432>)
  # Position-independent in a static build too, so that a user's shared library or
  # plugin can take it in. Only what glExtensionExport.h marks is exported.
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    DEFINE_SYMBOL GLEXTENSION_BUILDING)

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    # Users of a DLL import its names; the CMake package hands them this definition.
    target_compile_definitions(${target} PUBLIC GLEXTENSION_SHARED)
    if(WIN32)
      # glextension.dll, beside its import library libglextension.dll.a.
      set_target_properties(${target} PROPERTIES PREFIX "")
    elseif(NOT APPLE)
      # ELF: the map keeps in what visibility cannot, the standard library's templates.
      set(versionScript ${PROJECT_SOURCE_DIR}/cmake/glextension.map)
      target_link_options(${target} PRIVATE "LINKER:--version-script=${versionScript}")
      set_target_properties(${target} PROPERTIES LINK_DEPENDS ${versionScript})
    endif()
  endif()
endfunction()

# A library of the registry's own sources, compiled and linked as the registry is,
# for programs that compare tables or library forms in one build tree (the tests
# and the benchmarks); it hands on the private folder as glextension_internal does.
#   glextension_add_variant(target [SHARED] [EXTENSIONS names... | ROWS_DIR dir])
# EXTENSIONS: the rows of these extensions (or all; none for an empty string)
# instead of the build's; ROWS_DIR: the glExtensionExtraRows.h found in dir; neither:
# the build's own rows. Static unless SHARED.
function(glextension_add_variant target)
  cmake_parse_arguments(PARSE_ARGV 1 variant "SHARED" "ROWS_DIR" "EXTENSIONS")
  get_target_property(sources glextension SOURCES)
  get_target_property(sourceDir glextension SOURCE_DIR)
  list(TRANSFORM sources PREPEND ${sourceDir}/ REGEX "^[^/$]")
  set(type STATIC)
  if(variant_SHARED)
    set(type SHARED)
  endif()
  add_library(${target} ${type} ${sources})
  glextension_set_up(${target} INTERNAL)
  set(rowsDir "")
  if(DEFINED variant_ROWS_DIR)
    set(rowsDir ${variant_ROWS_DIR})
  elseif(DEFINED variant_EXTENSIONS OR "EXTENSIONS" IN_LIST variant_KEYWORDS_MISSING_VALUES)
    set(rowsDir ${CMAKE_CURRENT_BINARY_DIR}/${target}-rows)
    glextension_generate_rows(${rowsDir} "${variant_EXTENSIONS}")
  endif()
  if(rowsDir)
    # Its own rows, found before the build's.
    target_include_directories(${target} BEFORE PUBLIC ${rowsDir})
  endif()
endfunction()
