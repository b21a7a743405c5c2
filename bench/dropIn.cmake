# The drop-in headers against the loaders they replace: one program built with
# <glExtension/glew.h> and the build's registry, with GLEW (with and without
# glewExperimental), and with libepoxy, and
# dropInBench, which runs them in fresh processes.
add_executable(dropInFirstGlExtension dropInFirst.cpp)
target_compile_definitions(dropInFirstGlExtension PRIVATE DROP_IN_WITH_GLEXTENSION)
target_link_libraries(dropInFirstGlExtension PRIVATE glExtension::glExtension glContext)
add_executable(dropInFirstGlew dropInFirst.cpp)
target_link_libraries(dropInFirstGlew PRIVATE PkgConfig::GLEW glContext)
add_executable(dropInFirstGlewPlain dropInFirst.cpp)
target_compile_definitions(dropInFirstGlewPlain PRIVATE DROP_IN_GLEW_PLAIN)
target_link_libraries(dropInFirstGlewPlain PRIVATE PkgConfig::GLEW glContext)
add_executable(dropInFirstEpoxy dropInFirst.cpp)
target_compile_definitions(dropInFirstEpoxy PRIVATE DROP_IN_WITH_EPOXY)
target_link_libraries(dropInFirstEpoxy PRIVATE PkgConfig::EPOXY glContext)
add_executable(dropInBench dropInBench.cpp)
add_dependencies(dropInBench dropInFirstGlExtension dropInFirstGlew dropInFirstGlewPlain dropInFirstEpoxy)
