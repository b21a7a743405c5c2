// A C++11 program on Windows over the registry: on a WGL context, its names, a
// loaded pointer that is opengl32's own and a buffer through it, and the C
// interface over the same registry.
#include <glExtension.h>

#include <cstdio>
#include <string>

#include "wglContext.h"

extern "C" const void* pglGenBuffersAsCSeesIt(void);

namespace {

int failures = 0;

void check(bool holds, const std::string& what)
{
    if (!holds) {
        std::printf("consumer: FAILED: %s\n", what.c_str());
        ++failures;
    }
}

} // namespace

int main()
{
    if (!makeWglContext())
        return 1;
    const glExtension& registry = glExtension::getInstance();
    check(!registry.getExtensions().empty(), "the registry gathered names");
    check(registry.isSupported("gl_arb_vertex_buffer_object"), "isSupported(gl_arb_vertex_buffer_object)");
    check(registry.isSupported("WGL_ARB_extensions_string"), "the WGL names join the GL ones");
    check(!registry.isSupported("GL_XYZ_not_there"), "!isSupported(GL_XYZ_not_there)");
    check(glExtensionCount() == registry.getExtensions().size(), "the C interface counts the same names");
    check(glExtensionIsSupported("GL_ARB_vertex_buffer_object") == 1, "glExtensionIsSupported answers alike");
    check(pglGenBuffersAsCSeesIt() == static_cast<const void*>(&pglGenBuffers),
          "C and C++ share pglGenBuffers");

    // Through void (*)(), the type every function pointer converts to quietly.
    using procAddress = void (*)();
    const procAddress driver = reinterpret_cast<procAddress>(wglGetProcAddress("glGenBuffers"));
    check(pglGenBuffers && reinterpret_cast<procAddress>(pglGenBuffers) == driver,
          "pglGenBuffers is wglGetProcAddress's");
    if (failures)
        return 1;
    GLuint buffer = 0;
    GLint size = 0;
    const float data[3] = {1, 2, 3};
    pglGenBuffers(1, &buffer);
    pglBindBuffer(GL_ARRAY_BUFFER, buffer);
    pglBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
    pglGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    pglDeleteBuffers(1, &buffer);
    check(buffer != 0 && size == static_cast<GLint>(sizeof data),
          "a buffer through the pointers has its size");
    if (failures == 0)
        std::printf("consumer: %u names, buffer of %d bytes: all checks passed\n",
                    static_cast<unsigned>(registry.getExtensions().size()), size);
    return failures == 0 ? 0 : 1;
}
