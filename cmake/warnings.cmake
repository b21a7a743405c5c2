# The project's warning set, said once: the top-level CMakeLists.txt puts it on every
# target of the project, and the test programs that are projects of their own (the
# WGL programs under Wine, the extra-rows probe) include this file for
# warningsAsErrors.
set(cubeviewWarnings -Wall -Wextra -Wpedantic -Wshadow -Wsign-conversion)

# The target's own sources compiled with the warning set, as errors.
function(warningsAsErrors target)
  target_compile_options(${target} PRIVATE ${cubeviewWarnings} -Werror)
endfunction()
