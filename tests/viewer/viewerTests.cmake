# The viewer as a user meets it, each test on a private Xvfb with llvmpipe: the
# window, the frames compared with a model of the scene, mouse and keyboard input
# sent through XTest, the overlay, the frame pacing and the ways out.
include(GoogleTest)

add_library(viewerSession STATIC viewerSession.cpp)
target_compile_definitions(viewerSession PRIVATE CUBEVIEW_PATH="$<TARGET_FILE:cubeview>"
                                                 SWAP_RECORDER_PATH="$<TARGET_FILE:swapRecorder>")
add_dependencies(viewerSession cubeview swapRecorder)
target_link_libraries(viewerSession PUBLIC testSupport)

foreach(name shellTest frameTest inputTest overlayTest)
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE viewerSession GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 180 LABELS viewer)
endforeach()
# The culling that filled mode brings back, seen in the calls.
target_link_libraries(inputTest PRIVATE apitraceReader)

# The projection read back in-process, from the viewer's own code.
add_executable(projectionTest projectionTest.cpp)
target_link_libraries(projectionTest PRIVATE cubeviewCode testSupport GTest::gtest_main)
gtest_discover_tests(projectionTest PROPERTIES TIMEOUT 60 LABELS viewer)
