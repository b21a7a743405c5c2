// Builds the one registry on an EGL 3.3 core context in one of three ways, for the
// test that counts the lookups each makes: glExtension::getInstance(), the C call
// glExtensionInit(), or GLEW's glewInit() of <glExtension/glew.h>.
//   dropinBuildOnce instance|init|glewInit
#include <glExtension/glew.h>

#include <cstring>

#include "glContext.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    contextError error;
    const auto context = makeContext(coreRequest(bindingChoice::egl, {3, 3}), error);
    if (!context)
        return 1;
    if (!std::strcmp(argv[1], "instance"))
        return glExtension::getInstance().version().major >= 3 ? 0 : 1;
    if (!std::strcmp(argv[1], "init"))
        return glExtensionInit() == 1 ? 0 : 1;
    return glewInit() == GLEW_OK ? 0 : 1;
}
