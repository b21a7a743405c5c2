# The registry with every extra row GLEXTENSION_EXTENSIONS=all gives, and the same
# program over the built-in rows alone for the own work each extra row adds. Each
# registry is a library of its own here, so that the other benchmarks keep the
# build's table.
glextension_add_variant(glextensionAllRows EXTENSIONS all)
glextension_add_variant(glextensionBuiltinRows EXTENSIONS "")
foreach(program IN ITEMS extraRowsBench builtinRowsBench)
  add_executable(${program} extraRowsBench.cpp)
  target_link_libraries(${program} PRIVATE glContext peerQueries benchmark::benchmark)
endforeach()
target_link_libraries(extraRowsBench PRIVATE glextensionAllRows)
target_link_libraries(builtinRowsBench PRIVATE glextensionBuiltinRows)

# GLEW's first glewInit, cold, for coldBuildBench beside the first build (firstBuild,
# of the build's table: every row by default).
add_executable(firstGlewInit firstGlewInit.cpp)
target_link_libraries(firstGlewInit PRIVATE glContext peerQueries)
