# Building the registry with every extra row the Khronos XML and the system's
# headers allow, beside glewInit. The registry with those rows is a library of
# its own here, so that the other benchmarks keep the build's table.
glextension_add_variant(glextensionAllRows all)
add_executable(extraRowsBench extraRowsBench.cpp)
target_link_libraries(extraRowsBench PRIVATE glextensionAllRows peerQueries benchmark::benchmark GLUT::GLUT
                                             OpenGL::GLX)
