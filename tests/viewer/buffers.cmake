# Buffer-object tests: the viewer as a process on a private Xvfb (pixels, stdout,
# exit status and apitrace traces), two LD_PRELOAD libraries that make the real
# driver look poorer, and createVBO and the release called in-process.
include(GoogleTest)

foreach(preload hideVboExtension hideEntryPoint)
  add_library(${preload} MODULE preload/${preload}.cpp)
  target_link_libraries(${preload} PRIVATE OpenGL::OpenGL OpenGL::GLX preloadHiddenNames ${CMAKE_DL_LIBS})
endforeach()

add_executable(buffersTest buffersTest.cpp)
target_link_libraries(buffersTest PRIVATE viewerSession apitraceReader GTest::gtest_main)
target_compile_definitions(buffersTest PRIVATE
  HIDE_VBO_EXTENSION_PATH="$<TARGET_FILE:hideVboExtension>"
  HIDE_ENTRY_POINT_PATH="$<TARGET_FILE:hideEntryPoint>")
add_dependencies(buffersTest hideVboExtension hideEntryPoint)
gtest_discover_tests(buffersTest PROPERTIES TIMEOUT 120 LABELS viewer)

# createVBO and clearSharedMem called in-process, from the viewer's own code.
add_executable(buffersHelpersTest buffersHelpersTest.cpp)
target_link_libraries(buffersHelpersTest PRIVATE cubeviewCode testSupport GTest::gtest_main)
gtest_discover_tests(buffersHelpersTest PROPERTIES TIMEOUT 60 LABELS viewer)
