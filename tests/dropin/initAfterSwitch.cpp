// glExtensionInit follows the program from context to context: its first call
// takes over a registry built before on a context of another kind, and a later
// call loads for the context current then. EGL surfaceless, no X server.
#include <glExtension/gl.h>

#include <cstdio>

#include "glContext.h"

namespace {

int failures = 0;

void check(bool holds, const char* what)
{
    std::printf("%s: %s\n", holds ? "ok" : "FAILED", what);
    failures += holds ? 0 : 1;
}

std::unique_ptr<madeContext> make(const contextRequest& request)
{
    contextError error;
    std::unique_ptr<madeContext> made = makeContext(request, error);
    if (!made)
        std::printf("FAILED: no context: %s\n", error.reason.c_str());
    return made;
}

} // namespace

int main()
{
    auto desktop = make(compatibilityRequest(bindingChoice::egl));
    if (!desktop)
        return 1;
    check(glExtension::getInstance().isSupported("GL_VERSION_3_0"), "built on a desktop context first");
    check(glClampColor != nullptr, "with the desktop commands");

    auto es = make(esRequest(bindingChoice::egl, 3));
    if (!es)
        return 1;
    check(glExtensionInit() == 1, "glExtensionInit on an ES 3 context");
    check(glExtensionIsSupported("GL_ES_VERSION_3_0") && !glExtensionIsSupported("GL_VERSION_1_2"),
          "its first call answers for the ES context, not the desktop one built before");
    check(glClampColor == nullptr && glGenVertexArrays != nullptr, "and loads for it");

    es.reset();
    desktop.reset();
    auto core = make(coreRequest(bindingChoice::egl, {3, 3}));
    if (!core)
        return 1;
    check(glExtensionInit() == 1, "glExtensionInit again on a 3.3 core context");
    check(glExtensionIsSupported("GL_VERSION_3_3") && !glExtensionIsSupported("GL_ES_VERSION_2_0"),
          "a later call answers for the context current then");
    check(glClampColor != nullptr && glLoadTransposeMatrixf == nullptr,
          "and loads its commands, not the removed ones");
    return failures == 0 ? 0 : 1;
}
